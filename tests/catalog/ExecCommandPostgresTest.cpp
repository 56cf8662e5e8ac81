// SPDX-License-Identifier: GPL-3.0-or-later
// "--exec" on a PostgreSQL connection: a script in a plain dump's shape (dollar-quoted bodies,
// a trigger, E'...' strings, nested comments, COPY ... FROM stdin rows) loads with every row
// and every function body as the file holds them; a psql meta-command stops the file before
// anything of it runs.
#include "catalog/ExecCommand.h"

#include "DbTestRecords.h"
#include "LiveSql.h"

#include "catalog/TDb.h"
#include "foundation/config/ConfStores.h"
#include "foundation/sql/TSql.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A body holding "$$" and a line that is only "GO", both inside a string literal; since the body
// is wrapped in $f$ quotes, the script splitter must neither end the quote at "$$" nor split a
// batch at "GO".
const QByteArray kShoutBody =
    "\nBEGIN\n"
    "  -- a $$ inside this body; and a GO line in a literal:\n"
    "  RETURN upper(t) || '\n"
    "GO\n"
    "$$';\n"
    "END;\n";
// A trigger body with CRLF line ends and an E'' string containing an escaped tab and a semicolon;
// prosrc is later compared with these exact bytes, so the CRs must survive loading.
const QByteArray kLogBody =
    "\r\nBEGIN\r\n"
    "  INSERT INTO audit VALUES (NEW.id, E'added;\\t' || coalesce(NEW.body, 'null'));\r\n"
    "  RETURN NEW;\r\n"
    "END;\r\n";

class ExecCommandPostgresTest : public TLiveConnectionTest {
protected:
  // Registers the fresh schema's record as connection "pg" in row 1 of conf(), then feeds `script`
  // to RunExecCommand as standard input ("-" as the file); out_ and err_ are cleared first so each
  // call's checks see only that run.
  int Run(TFreshPostgresSchema& fresh, QByteArray script) {
    fresh.record->name = QStringLiteral("pg");
    fresh.record->row = 1;
    fresh.record->saveToConf(conf());
    conf().SetInteger(QStringLiteral("db"), QStringLiteral("count"), 2);
    conf().Save();
    QBuffer input(&script);
    out_.clear();
    err_.clear();
    QTextStream out(&out_);
    QTextStream err(&err_);
    return RunExecCommand(TExecArgs{QStringLiteral("-"), QStringLiteral("pg")}, input, out, err);
  }

  // Every row of a query, its fields joined by "|", NULL as "NULL".
  static QStringList Rows(TDb& db, const QString& query) {
    EXPECT_TRUE(db.dbConnect());
    sql.SetText(query);
    sql.Open();
    QStringList rows;
    for (sql.First(); !sql.Eof(); sql.Next()) {
      QStringList fields;
      for (int c = 0; c < sql.FieldCount(); ++c) fields << (sql.Fields(c).IsNull() ? QStringLiteral("NULL") : sql.Fields(c).AsString());
      rows << fields.join(QLatin1Char('|'));
    }
    sql.Close();
    return rows;
  }

  QString out_;
  QString err_;
};

TEST_F(ExecCommandPostgresTest, ADumpShapedScriptLoadsEveryRowAndBodyAsInTheFile) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  const QByteArray script =
      "--\n-- a plain dump's shape\n--\n"
      "SET standard_conforming_strings = on;\n"
      "/* outer /* inner; */ still a comment; */\n"
      "CREATE TABLE notes (id integer PRIMARY KEY, body text, extra text);\n"
      "CREATE TABLE audit (id integer, msg text);\n"
      "CREATE FUNCTION shout(t text) RETURNS text\n    LANGUAGE plpgsql\n    AS $f$" + kShoutBody + "$f$;\n"
      "CREATE FUNCTION log_note() RETURNS trigger\r\n    LANGUAGE plpgsql\r\n    AS $$" + kLogBody + "$$;\r\n"
      "CREATE TRIGGER notes_log AFTER INSERT ON notes FOR EACH ROW EXECUTE FUNCTION log_note();\n"
      "INSERT INTO notes VALUES (100, E'it\\'s a tab:\\there\\\\n', 'x'::text);\n"
      "COPY notes (id, body, extra) FROM stdin;\n"
      "1\ttab\\there\tback\\\\slash\n"
      "2\t\\N\tcaf\xC3\xA9\n"
      "3\tsemi; colon\t$$\n"
      "\\.\n"
      "SELECT shout('a') = 'A\nGO\n$$' AS same, count(*) AS n FROM audit;\n";
  // The final SELECT is the last result set and the only output: "t" because shout('a') equals the
  // literal with its embedded GO and $$, and n is 4 because the one INSERT and the three COPY rows
  // each fired the trigger once.
  ASSERT_EQ(Run(fresh, script), ExecOk) << err_.toStdString();
  EXPECT_EQ(out_, QStringLiteral("same\tn\nt\t4\n"));

  TDb& db = *fresh.record;
  // COPY text escapes arrive decoded: "\t" as a tab, a doubled backslash as one, "\N" as NULL; a
  // "$$" and "; " in a COPY field are plain data, and row 100 comes from the E'' literal with its
  // escaped quote and tab.
  EXPECT_EQ(Rows(db, QStringLiteral("SELECT id, body, extra FROM notes ORDER BY id")),
            (QStringList{QStringLiteral("1|tab\there|back\\slash"), QStringLiteral("2|NULL|caf\u00e9"),
                         QStringLiteral("3|semi; colon|$$"), QStringLiteral("100|it's a tab:\there\\n|x")}));
  EXPECT_EQ(Rows(db, QStringLiteral("SELECT id, msg FROM audit ORDER BY id")),
            (QStringList{QStringLiteral("1|added;\ttab\there"), QStringLiteral("2|added;\tnull"),
                         QStringLiteral("3|added;\tsemi; colon"), QStringLiteral("100|added;\tit's a tab:\there\\n")}));
  // For each function the schema-qualified name goes through db.fValue and is cast to regproc;
  // both the full definition and prosrc must hold the body byte for byte.
  for (const auto& [name, body] : {std::pair{"shout", kShoutBody}, std::pair{"log_note", kLogBody}}) {
    const QString proc = db.fValue(fresh.name + QLatin1Char('.') + QLatin1String(name));
    const QStringList def = Rows(db, QStringLiteral("SELECT pg_get_functiondef(%1::regproc)").arg(proc));
    ASSERT_EQ(def.size(), 1);
    EXPECT_TRUE(def[0].contains(QString::fromUtf8(body))) << name << ": " << def[0].toStdString();
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT prosrc FROM pg_proc WHERE oid = %1::regproc").arg(proc)),
              QStringList{QString::fromUtf8(body)});
  }
}

TEST_F(ExecCommandPostgresTest, AMetaCommandStopsTheFileBeforeAnyStatementRuns) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  const QByteArray script = "CREATE TABLE early (a int);\n\\connect other\nCREATE TABLE late (a int);\n";
  EXPECT_EQ(Run(fresh, script), ExecFailed);
  EXPECT_TRUE(err_.contains(QStringLiteral("Line 2: \\connect is a command of the psql client"))) << err_.toStdString();
  EXPECT_EQ(Rows(*fresh.record, QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = %1::regnamespace")
                                    .arg(fresh.record->fValue(fresh.name))),
            QStringList{QStringLiteral("0")});
}

TEST_F(ExecCommandPostgresTest, ABadRowFailsTheCopyWithTheServersMessageAndKeepsNoneOfIt) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  // The bad value is the second COPY row, yet the count of 0 shows row 1 was not kept, and an
  // empty out_ shows the SELECT 1 after the COPY never ran.
  const QByteArray script = "CREATE TABLE n (v integer);\nCOPY n FROM stdin;\n1\nnot a number\n\\.\nSELECT 1;\n";
  EXPECT_EQ(Run(fresh, script), ExecFailed);
  EXPECT_TRUE(err_.contains(QStringLiteral("invalid input syntax for type integer"))) << err_.toStdString();
  EXPECT_TRUE(out_.isEmpty());
  EXPECT_EQ(Rows(*fresh.record, QStringLiteral("SELECT count(*) FROM n")), QStringList{QStringLiteral("0")});
}
// A dump empties the session's search path and may name another client encoding (its bytes
// are read in it); after the file the connection's schema is on the path again and text
// comes as UTF-8, so the window's statements find the tables by their plain names.
TEST_F(ExecCommandPostgresTest, AScriptFileLeavesTheConnectionsSessionAsItWas) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("dump.sql"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The table is created schema-qualified because the file empties the search path first; the byte
  // after "caf" is read in the LATIN1 encoding the file itself sets.
  f.write("SET client_encoding = 'LATIN1';\nSELECT pg_catalog.set_config('search_path', '', false);\nCREATE TABLE " +
          fresh.name.toUtf8() + ".t (a text);\nINSERT INTO " + fresh.name.toUtf8() + ".t VALUES ('caf\xE9');\n");
  f.close();
  TDb& db = *fresh.record;
  ASSERT_TRUE(db.dbConnect());
  ASSERT_TRUE(db.ExecuteFile(file));
  // The plain name t resolves only if the connection's schema is back on the search path after
  // ExecuteFile, and the value reads as café only if text comes as UTF-8 again.
  EXPECT_EQ(Rows(db, QStringLiteral("SELECT a FROM t")), QStringList{QStringLiteral("caf\u00e9")});
}
} // namespace
