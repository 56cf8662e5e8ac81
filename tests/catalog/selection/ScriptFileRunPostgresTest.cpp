// SPDX-License-Identifier: GPL-3.0-or-later
// A plain dump written by pg_dump (its "\restrict" line, COPY blocks, dollar-quoted bodies)
// run as a script file restores a schema equal to the one dumped: every row, every
// function's definition, the trigger at work.
#include "catalog/TDb.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using ScriptFileRunPostgresTest = TLiveConnectionTest;

// The schema's rows and routine definitions, one text to compare.
QString SchemaContents(TDb& db) {
  // Checks that a plain pg_dump of one schema, run through TDb::ExecuteFile, restores that schema
  // unchanged. SchemaContents folds the notes and audit rows, every function definition in the
  // current schema and the shouted view into one text. Functions are ordered by signature, so the
  // two shout overloads always compare in the same order. The test takes this text, dumps the
  // schema, drops it, runs the dump file and takes the text again. The data mixes escaped tabs,
  // backslashes, newlines, bytea and dollar-quoted bodies, and the trigger must still fire after
  // the restore.
  return FirstColumn(db, QStringLiteral("SELECT id || ':' || coalesce(body, '<null>') || ':' || coalesce(encode(raw, 'hex'), '<null>') "
                                        "FROM notes ORDER BY id")) +
         QLatin1Char('\n') + FirstColumn(db, QStringLiteral("SELECT id || ':' || msg FROM audit ORDER BY id, msg")) + QLatin1Char('\n') +
         FirstColumn(db, QStringLiteral("SELECT pg_get_functiondef(p.oid) FROM pg_proc p WHERE p.pronamespace = "
                                        "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
                                        "ORDER BY p.oid::regprocedure::text")) +
         QLatin1Char('\n') + FirstColumn(db, QStringLiteral("SELECT pg_get_viewdef('shouted'::regclass)"));
}

TEST_F(ScriptFileRunPostgresTest, APlainDumpOfASchemaRestoresEqual) {
  KESTREL_REQUIRE_POSTGRES(server);
  // pg_dump is looked up on the PATH, and the test stops here when it is missing.
  const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
  ASSERT_FALSE(pgDump.isEmpty()) << "pg_dump is not installed (package postgresql-client)";
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  const char* const auditTrigger =
      "CREATE FUNCTION note_added() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN INSERT INTO audit VALUES (NEW.id, "
      "E'added\\t' || coalesce(NEW.body, '-')); RETURN NEW; END$$";
  // Row 3's text holds a backslash-dot, a semicolon and $$. A splitter could take these for the
  // end of COPY data, the end of a statement or a dollar quote.
  const char* const rows =
      "INSERT INTO notes VALUES (1, E'tab\\there, back\\\\slash\\nnew line', '\\x00ff5c0a'), (2, NULL, NULL), "
      "(3, E'caf\\u00e9 \\\\. ; $$', '\\x5c2e')";
  // The statements run in this order: the trigger function before its trigger, and shout(text)
  // before the two-argument shout that calls it. The rows come last, so the trigger fills audit
  // for each of them.
  for (const char* statement :
       {"CREATE TABLE notes (id integer PRIMARY KEY, body text, raw bytea)", "CREATE TABLE audit (id integer, msg text)",
        "CREATE FUNCTION shout(t text) RETURNS text LANGUAGE plpgsql AS $f$\nBEGIN\n  RETURN upper(t) || '$$';\nEND;\n$f$",
        "CREATE FUNCTION shout(t text, times integer) RETURNS text LANGUAGE sql AS $$SELECT repeat(shout(t), times)$$",
        auditTrigger,
        "CREATE TRIGGER notes_added AFTER INSERT ON notes FOR EACH ROW EXECUTE FUNCTION note_added()",
        "CREATE VIEW shouted AS SELECT id, shout(body) AS loud FROM notes",
        rows})
    RunOrFail(db, QString::fromUtf8(statement));
  const QString before = SchemaContents(db);

  QProcess dump;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The password is passed through PGPASSWORD so pg_dump never prompts for it.
  env.insert(QStringLiteral("PGPASSWORD"), server.password);
  dump.setProcessEnvironment(env);
  // -n limits the dump to the fresh schema inside database postgres.
  dump.start(pgDump, {QStringLiteral("-h"), server.host, QStringLiteral("-p"), QString::number(server.port), QStringLiteral("-U"),
                      server.user, QStringLiteral("-n"), fresh.name, QStringLiteral("postgres")});
  ASSERT_TRUE(dump.waitForFinished(60000));
  ASSERT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
  const QByteArray bytes = dump.readAllStandardOutput();
  // The dump must carry its rows as COPY ... FROM stdin blocks, which the runner has to feed as
  // data, not run as SQL.
  ASSERT_TRUE(bytes.contains("FROM stdin;\n")) << bytes.toStdString();

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("dump.sql"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  // The schema is dropped with everything in it, so only the dump can bring the objects back.
  RunOrFail(db, QStringLiteral("DROP SCHEMA ") + db.fTable(fresh.name) + QStringLiteral(" CASCADE"));
  ASSERT_TRUE(db.ExecuteFile(file)) << ActivityLogText().toStdString();
  EXPECT_EQ(SchemaContents(db), before);
  // The restored trigger works.
  RunOrFail(db, QStringLiteral("INSERT INTO notes (id, body) VALUES (4, 'x')"));
  // The expected text holds a real tab, produced by E'added\t' in the trigger function.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT msg FROM audit WHERE id = 4")), QStringLiteral("added\tx"));
}
} // namespace
