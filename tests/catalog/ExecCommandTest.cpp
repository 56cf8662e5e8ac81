// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/ExecCommand.h"

#include "DbTestRecords.h"

#include "catalog/TDb.h"
#include "foundation/config/ConfStores.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Per these cases TsvField writes tab, LF and CR as \t, \n and \r and doubles every backslash, so
// a value that is literally "\N" becomes "\\N" and cannot be read as the NULL marker; an empty
// value stays empty.
TEST(ExecCommandTest, TsvFieldEscapes) {
  struct TCase { QString value; QString expected; } cases[] = {
      {"plain", "plain"}, {"a\tb", "a\\tb"}, {"a\nb", "a\\nb"}, {"a\r\nb", "a\\r\\nb"},
      {"C:\\new", "C:\\\\new"}, {"\\N", "\\\\N"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(TsvField(c.value), c.expected) << c.value.toStdString();
}

TEST(ExecCommandTest, CommandLines) {
  // Options come in either order and as "--opt value" or "--opt=value", and the connection may be
  // a name with spaces or an id in braces; a missing --connection, a missing file, an unknown
  // option or a stray positional argument must fail with an error text.
  struct TCase { QStringList args; bool ok; QString file; QString connection; } cases[] = {
      {{"kestrel", "--exec", "a.sql", "--connection", "Shop"}, true, "a.sql", "Shop"},
      {{"kestrel", "--exec=a.sql", "--connection=My Shop"}, true, "a.sql", "My Shop"},
      {{"kestrel", "--connection", "{ID}", "--exec", "-"}, true, "-", "{ID}"},
      {{"kestrel", "--exec", "a.sql"}, false, "", ""},
      {{"kestrel", "--exec"}, false, "", ""},
      {{"kestrel", "--exec", "a.sql", "--connection", "c", "--bogus"}, false, "", ""},
      {{"kestrel", "--exec", "a.sql", "--connection", "c", "extra"}, false, "", ""},
  };
  for (const auto& c : cases) {
    const std::string line = c.args.join(QLatin1Char(' ')).toStdString();
    // IsExecCommandLine is expected to be true even for the malformed lines, so it only picks the
    // --exec mode, leaving ParseExecArgs to reject bad arguments.
    EXPECT_TRUE(IsExecCommandLine(c.args)) << line;
    TExecArgs args;
    QString error;
    ASSERT_EQ(ParseExecArgs(c.args, args, error), c.ok) << line;
    if (!c.ok) {
      EXPECT_FALSE(error.isEmpty()) << line;
      continue;
    }
    EXPECT_EQ(args.file, c.file) << line;
    EXPECT_EQ(args.connection, c.connection) << line;
  }
  EXPECT_FALSE(IsExecCommandLine({"kestrel", "path={ID}:orders"}));
  // The first argument is skipped as the program path, so "--exec" there does not select the mode.
  EXPECT_FALSE(IsExecCommandLine({"--exec"}));  // the program's own name does not count
}

// Runs RunExecCommand in this process on a SQLite connection registered in conf().
class ExecCommandSqliteTest : public TLiveConnectionTest {
protected:
  // Saves one SQLite connection named "Local file" in row 1 of conf() with the db count set to 2,
  // and keeps its generated id so a test can pick the connection by id instead of by name.
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    auto db = SqliteRecord(dir_.filePath(QStringLiteral("exec.db")));
    db->name = QStringLiteral("Local file");
    db->row = 1;
    db->saveToConf(conf());
    conf().SetInteger(QStringLiteral("db"), QStringLiteral("count"), 2);
    conf().Save();
    id_ = db->id;
  }

  int Run(const QString& script, const QString& connection, const QString& file = QStringLiteral("-")) {
    return RunBytes(script.toUtf8(), connection, file);
  }

  // The bytes reach RunExecCommand through a QBuffer unchanged, which RunBytes needs for scripts
  // that are not valid UTF-8.
  int RunBytes(QByteArray bytes, const QString& connection, const QString& file = QStringLiteral("-")) {
    QBuffer input(&bytes);
    out_.clear();
    err_.clear();
    QTextStream out(&out_);
    QTextStream err(&err_);
    return RunExecCommand(TExecArgs{file, connection}, input, out, err);
  }

  QTemporaryDir dir_;
  QString id_;
  QString out_;
  QString err_;
};

TEST_F(ExecCommandSqliteTest, PrintsTheLastResultSetAsTsv) {
  const QString script = QStringLiteral(
      "CREATE TABLE t (id INTEGER, name TEXT);\r\n"
      "INSERT INTO t VALUES (1, 'tab' || char(9) || 'x'), (2, NULL), (3, 'a\\b' || char(10) || 'c');\r\n"
      "SELECT 'first' AS ignored;\r\n"
      "GO\r\n"
      "SELECT id, name AS \"the name\" FROM t ORDER BY id;\r\n");
  // The script uses CRLF line ends, a "GO" batch separator and semicolons together.
  ASSERT_EQ(Run(script, QStringLiteral("Local file")), ExecOk) << err_.toStdString();
  // Only the last result set is printed, so "first" is gone; the header uses the column labels as
  // given, NULL prints as \N, and the tab, backslash and newline inside values are escaped.
  EXPECT_EQ(out_, QStringLiteral("id\tthe name\n1\ttab\\tx\n2\t\\N\n3\ta\\\\b\\nc\n"));
  // The activity log went to the error stream, one entry a line: time, tab, text.
  const QStringList lines = err_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // At least three log entries, each starting with a hh:mm:ss time and a tab.
  ASSERT_GE(lines.size(), 3);
  for (const QString& line : lines) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\t")).match(line).hasMatch()) << line.toStdString();
  }
  // The "Log to" note names the SQLite file by its base name, exec.db.
  EXPECT_TRUE(err_.contains(QStringLiteral("\t/* Log to exec.db / ")));
}

TEST_F(ExecCommandSqliteTest, TheScriptsBytesReachTheDatabaseUnchanged) {
  // hex() makes the stored bytes visible: the literal's bytes, including ones that are not valid
  // UTF-8, and the view's own text with its line feeds must come back as the script holds them.
  const QByteArray script = "\xEF\xBB\xBF"
                            "CREATE TABLE t (v TEXT);\n"
                            "INSERT INTO t VALUES ('\xFF\xFE caf\xC3\xA9');\n"
                            "CREATE VIEW w AS\nSELECT v\nFROM t;\n"
                            "SELECT hex(v) AS h, (SELECT hex(sql) FROM sqlite_master WHERE name = 'w') AS s FROM t;\n";
  ASSERT_EQ(RunBytes(script, QStringLiteral("Local file")), ExecOk) << err_.toStdString();
  EXPECT_EQ(out_, QStringLiteral("h\ts\n") + QString::fromLatin1(QByteArray("\xFF\xFE caf\xC3\xA9").toHex().toUpper()) +
                      QLatin1Char('\t') +
                      QString::fromLatin1(QByteArray("CREATE VIEW w AS\nSELECT v\nFROM t").toHex().toUpper()) +
                      QLatin1Char('\n'));
}

// The connection is named by id_, and the script comes from a file whose single statement has
// neither a semicolon nor a line end after it.
TEST_F(ExecCommandSqliteTest, ConnectionFoundByIdAndScriptReadFromAFile) {
  const QString file = dir_.filePath(QStringLiteral("script.sql"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xEF\xBB\xBFSELECT 7 AS seven\n");
  f.close();
  // The script argument is empty because a file path is given instead of "-".
  ASSERT_EQ(Run(QString(), id_, file), ExecOk) << err_.toStdString();
  EXPECT_EQ(out_, QStringLiteral("seven\n7\n"));
}

TEST_F(ExecCommandSqliteTest, AScriptWithoutResultSetPrintsNothing) {
  ASSERT_EQ(Run(QStringLiteral("CREATE TABLE x (a INTEGER);"), QStringLiteral("Local file")), ExecOk);
  EXPECT_TRUE(out_.isEmpty());
}

// The failure in the second batch means no rows are printed at all, not even those of the first
// SELECT, and the third batch does not run.
TEST_F(ExecCommandSqliteTest, AFailingStatementExitsOneWithItsError) {
  const int status = Run(QStringLiteral("SELECT 1;\nGO\nSELECT * FROM no_such_table;\nGO\nSELECT 2;\n"),
                         QStringLiteral("Local file"));
  EXPECT_EQ(status, ExecFailed);
  EXPECT_TRUE(out_.isEmpty());
  EXPECT_TRUE(err_.contains(QStringLiteral("no such table: no_such_table"))) << err_.toStdString();
}

// Exit code 2 covers an unknown connection, an unreadable script file and a connection whose
// record is not active, and none of them prints rows.
TEST_F(ExecCommandSqliteTest, BadArgumentsExitTwo) {
  EXPECT_EQ(Run(QStringLiteral("SELECT 1"), QStringLiteral("Nobody")), ExecBadArguments);
  EXPECT_TRUE(err_.contains(QStringLiteral("Unknown connection: Nobody")));
  EXPECT_EQ(Run(QString(), QStringLiteral("Local file"), dir_.filePath(QStringLiteral("missing.sql"))), ExecBadArguments);
  EXPECT_TRUE(err_.contains(QStringLiteral("Cannot read ")));

  // Reloads row 1, clears only its active flag and saves it back under the same row.
  TDb inactive;
  inactive.loadFromConf(conf(), 1);
  inactive.active = 0;
  inactive.saveToConf(conf());
  EXPECT_EQ(Run(QStringLiteral("SELECT 1"), QStringLiteral("Local file")), ExecBadArguments);
  EXPECT_TRUE(err_.contains(QStringLiteral("is not active")));
  EXPECT_TRUE(out_.isEmpty());
}

// The built program, run as cron would run it.
class ExecCommandProgramTest : public TLiveConnectionTest {
protected:
  // The program is looked up relative to the folder of the test executable.
  static QString Program() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/kestrel"));
  }

  // A configuration folder with one connection named "maria" to `database`.
  void Register(const TMariaDbTestServer& server, const QString& database) {
    // Writes the configuration with CRLF lines: db count 2 and one record in row 1 whose host
    // field is "host:port", driver id "mysql" and id {MARIA}, so it can be found by "maria" or by
    // "{MARIA}".
    QFile file(QDir(home_.path()).filePath(QStringLiteral("kestrel.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[db]\r\ncount=2\r\n[DB_CELL]\r\nname_1=maria\r\nhost_1=%1:%2\r\nuser_1=%3\r\n"
                              "pass_1=%4\r\ndb_1=%5\r\ndrid_1=mysql\r\nid_1={MARIA}\r\n")
                   .arg(server.host).arg(server.port).arg(server.user, server.password, database)
                   .toUtf8());
  }

  // Points KESTREL_HOME at home_ and removes the display variables, so the program runs without a
  // desktop session as under cron; returns the exit code, -1 if it could not start, -2 if it was
  // killed after 120 s, -3 on an abnormal exit.
  int Run(const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTREL_HOME"), home_.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(Program(), arguments);
    if (!process.waitForStarted()) return -1;
    process.write(input);
    // Closing the write channel ends standard input, so a "-" script can be read to its end.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
      process.kill();
      return -2;
    }
    out_ = QString::fromUtf8(process.readAllStandardOutput());
    err_ = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
  }

  QTemporaryDir home_;
  QString out_;
  QString err_;
};

TEST_F(ExecCommandProgramTest, RunsARoutineScriptAndPrintsTheRows) {
  KESTREL_REQUIRE_MARIADB(server);
  ASSERT_TRUE(QFileInfo(Program()).isExecutable()) << Program().toStdString();
  TFreshMariaDb fresh(server);
  Register(server, fresh.name);
  // DELIMITER $$ lets the function body keep its inner semicolon; the line after the body switches
  // back to ";".
  const QByteArray script =
      "CREATE TABLE items (id INT PRIMARY KEY, name VARCHAR(40));\n"
      "INSERT INTO items VALUES (1, 'tab\\there'), (2, NULL), (3, 'back\\\\slash');\n"
      "DELIMITER $$\n"
      "CREATE FUNCTION twice(x INT) RETURNS INT DETERMINISTIC\n"
      "BEGIN\n"
      "  RETURN x * 2;\n"
      "END $$\n"
      "DELIMITER ;\n"
      "SELECT id, twice(id) AS doubled, name FROM items ORDER BY id;\n";
  ASSERT_EQ(Run({QStringLiteral("--exec"), QStringLiteral("-"), QStringLiteral("--connection"), QStringLiteral("maria")}, script), 0)
      << err_.toStdString();
  // The header is the SELECT's labels, the function's results follow each id, and tab, NULL and
  // backslash come out escaped as in TsvField.
  EXPECT_EQ(out_, QStringLiteral("id\tdoubled\tname\n1\t2\ttab\\there\n2\t4\t\\N\n3\t6\tback\\\\slash\n"));
  EXPECT_TRUE(err_.contains(QStringLiteral("\t/* Log to ") + server.host + QStringLiteral(" / ") + fresh.name + QStringLiteral(" */")))
      << err_.toStdString();
  // The password from the configuration must not appear anywhere in the log on the error stream.
  EXPECT_FALSE(err_.contains(server.password));
}

TEST_F(ExecCommandProgramTest, AFailingStatementExitsOne) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Register(server, fresh.name);
  const QString file = QDir(home_.path()).filePath(QStringLiteral("broken.sql"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("SELECT 1;\nGO\nSELEC broken;\nGO\nSELECT 2;\n");
  f.close();
  // The connection is picked by its id; a syntax error in the second batch exits 1 with nothing on
  // standard output.
  EXPECT_EQ(Run({QStringLiteral("--exec"), file, QStringLiteral("--connection"), QStringLiteral("{MARIA}")}, {}), 1);
  EXPECT_TRUE(out_.isEmpty()) << out_.toStdString();
  EXPECT_TRUE(err_.contains(QStringLiteral("SQL syntax"))) << err_.toStdString();

  EXPECT_EQ(Run({QStringLiteral("--exec"), file, QStringLiteral("--connection"), QStringLiteral("nobody")}, {}), 2);
  EXPECT_TRUE(err_.contains(QStringLiteral("Unknown connection: nobody")));
  // Without --connection the arguments are rejected with exit code 2.
  EXPECT_EQ(Run({QStringLiteral("--exec"), file}, {}), 2);
}
} // namespace
