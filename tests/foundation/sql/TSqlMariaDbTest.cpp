// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlTestSupport.h"

#include "foundation/grid/TStringGrid.h"

namespace {
using Lines = QStringList;

TEST_F(TMariaDbTest, SemicolonBatchGoesAsOneBatchAndKeepsTheLastResult) {
  KESTREL_CONNECT_MARIADB();
  // Without GO lines, the semicolon script goes to the server as one batch. Only the last result
  // set is kept, so field 0 is b with value 2. The single log entry shows each "\r\n" as "\r ".
  runner_.SetText(QStringLiteral("SELECT 1 AS a;\r\nSELECT 2 AS b;"));
  EXPECT_TRUE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(runner_.Fields(0).FieldName(), QStringLiteral("b"));
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 2);
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("SELECT 1 AS a;\r SELECT 2 AS b;")}));
  // The connection stays in step: the next statement runs normally.
  runner_.SetText(QStringLiteral("SELECT 3"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 3);
}

TEST_F(TMariaDbTest, GoSeparatedBatchesRunOneByOne) {
  KESTREL_CONNECT_MARIADB();
  runner_.SetText(QStringLiteral("CREATE TABLE t (a INT)\r\nGO\r\nINSERT INTO t VALUES (1), (2)\r\nGO\r\nSELECT a FROM t ORDER BY a DESC"));
  EXPECT_TRUE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(runner_.RecordCount(), 2);
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 2);
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("CREATE TABLE t (a INT)"), QStringLiteral("/* Executed */"),
                               QStringLiteral("INSERT INTO t VALUES (1), (2)"), QStringLiteral("/* Executed */"),
                               QStringLiteral("SELECT a FROM t ORDER BY a DESC")}));
}

TEST_F(TMariaDbTest, DelimiterRoutineBodyIsSentOnceWithoutTheDelimiter) {
  KESTREL_CONNECT_MARIADB();
  // The DELIMITER lines are not sent. The text up to "$$" becomes one statement that still holds
  // both inner semicolons. After "DELIMITER ;" the CALL runs as a batch of its own, and the
  // procedure's last result, y = 42, is the one kept.
  runner_.SetText(QStringLiteral("DELIMITER $$\r\nCREATE PROCEDURE p()\r\nBEGIN\r\n  SELECT 41 AS x;\r\n  SELECT 42 AS y;\r\nEND $$\r\n"
                                 "DELIMITER ;\r\nCALL p();"));
  EXPECT_TRUE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(runner_.Fields(0).FieldName(), QStringLiteral("y"));
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 42);
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("CREATE PROCEDURE p()\r BEGIN\r   SELECT 41 AS x;\r   SELECT 42 AS y;\r END"),
                               QStringLiteral("/* Executed */"), QStringLiteral("CALL p();")}));
  // Confirms the procedure was created exactly once in the test database.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM information_schema.routines WHERE routine_schema = DATABASE()")),
            QStringLiteral("1"));
}

TEST_F(TMariaDbTest, LowerCaseDelimiterLineChangesTheDelimiter) {
  KESTREL_CONNECT_MARIADB();
  // The keyword is matched whatever its case. "//" ends both the function body and the final
  // SELECT, and the delimiter is stripped from both logged statements.
  runner_.SetText(QStringLiteral("delimiter //\r\nCREATE FUNCTION f() RETURNS INT\r\nBEGIN\r\n  RETURN 7;\r\nEND//\r\n"
                                 "SELECT f() AS v//"));
  EXPECT_TRUE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 7);
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("CREATE FUNCTION f() RETURNS INT\r BEGIN\r   RETURN 7;\r END"),
                               QStringLiteral("/* Executed */"), QStringLiteral("SELECT f() AS v")}));
}

TEST_F(TMariaDbTest, DelimitersLineIsSentAsText) {
  KESTREL_CONNECT_MARIADB();
  // Answers No to the box raised by the failure, so the error reaches the test as ESqlError.
  boxes_->queueAnswer(mrNo);
  // "DELIMITERS" is not the DELIMITER keyword, so the whole text goes to the server as it stands
  // and fails as a syntax error.
  runner_.SetText(QStringLiteral("DELIMITERS $$\r\nSELECT 1"));
  EXPECT_THROW(runner_.OpenOrExecuteRows(), ESqlError);
  const Lines lines = LogLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("DELIMITERS $$\r SELECT 1"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("/* ERROR:  You have an error in your SQL syntax"))) << lines[1].toStdString();
  // The server quotes the statement with its line break, so the entry's first line has
  // no closing "*/" and is drawn like a statement.
  EXPECT_TRUE(lines[1].contains(QStringLiteral("near 'DELIMITERS $$\nSELECT 1'"))) << lines[1].toStdString();
  EXPECT_EQ(LogEntryKind(lines[1]), TLogKind::Sql);
}

TEST_F(TMariaDbTest, BlankScriptRunsNothing) {
  KESTREL_CONNECT_MARIADB();
  // Lines holding only spaces, GO or nothing yield no batch. OpenOrExecuteRows then returns false
  // and logs nothing.
  runner_.SetText(QStringLiteral("  \r\nGO\r\n\r\n"));
  EXPECT_FALSE(runner_.OpenOrExecuteRows());
  EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(TMariaDbTest, FailingMiddleBatchLeavesEarlierOnesExecuted) {
  KESTREL_CONNECT_MARIADB();
  boxes_->queueAnswer(mrNo);
  // The second batch fails. The CREATE TABLE before it stays done and the third batch never runs,
  // so t ends up with zero rows.
  runner_.SetText(QStringLiteral("CREATE TABLE t (a INT)\r\nGO\r\nINSERT INTO missing VALUES (1)\r\nGO\r\nINSERT INTO t VALUES (1)"));
  EXPECT_THROW(runner_.OpenOrExecuteRows(), ESqlError);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
  // MariaDB names the missing table with the test database in front, so the expected entry is
  // built from database_.
  const QString error = QStringLiteral("/* ERROR:  Table '%1.missing' doesn't exist */").arg(database_);
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("CREATE TABLE t (a INT)"), QStringLiteral("/* Executed */"),
                               QStringLiteral("INSERT INTO missing VALUES (1)"), error}));
  // After the failure the log is writable again, and exactly one message box was shown.
  EXPECT_TRUE(Log().canWrite);
  EXPECT_EQ(boxes_->shown.size(), 1);
}

TEST_F(TMariaDbTest, ErrorInsideASemicolonBatchLeavesTheConnectionUsable) {
  KESTREL_CONNECT_MARIADB();
  boxes_->queueAnswer(mrNo);
  // Here all three statements are one batch. The failing middle statement stops the third insert,
  // but t is still created, and the next Open on the same connection works.
  runner_.SetText(QStringLiteral("CREATE TABLE t (a INT); INSERT INTO missing VALUES (1); INSERT INTO t VALUES (1);"));
  EXPECT_THROW(runner_.OpenOrExecuteRows(), ESqlError);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
  runner_.SetText(QStringLiteral("SELECT 5"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 5);
}

TEST_F(TMariaDbTest, GetCountDropsOrderByAndLimit) {
  KESTREL_CONNECT_MARIADB();
  Exec(QStringLiteral("CREATE TABLE t (a INT)"));
  // seq_1_to_25 is a table of MariaDB's sequence engine and yields 25 rows.
  Exec(QStringLiteral("INSERT INTO t SELECT seq FROM seq_1_to_25"));
  // GetCount strips ORDER BY and LIMIT before wrapping the text in count(*). It therefore counts
  // all 25 rows, not 10, and leaves Text() unchanged.
  runner_.SetText(QStringLiteral("SELECT * FROM t ORDER BY a LIMIT 10"));
  EXPECT_EQ(runner_.GetCount(), 25);
  EXPECT_EQ(runner_.Text(), QStringLiteral("SELECT * FROM t ORDER BY a LIMIT 10"));
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("SELECT count(*) FROM (SELECT * FROM t) as t"), SelectedNote(1)}));
}

TEST_F(TMariaDbTest, CellsOfEveryKindInTheGrid) {
  KESTREL_CONNECT_MARIADB();
  Exec(QStringLiteral("CREATE TABLE t (id INT, txt VARCHAR(20), b BLOB, d DATE, dt DATETIME, dt3 DATETIME(3), "
                      "n DECIMAL(10,2), memo TEXT)"));
  // Row one fills every column type. Row two leaves everything but id NULL, except txt, which the
  // :marker parameter sets to the nullV text. The doubled backslashes reach MariaDB as \r\n
  // escapes, so memo stores a real CR LF.
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (1, NULL, x'00ff', '2024-01-05', '2024-01-05 10:20:30', "
                                 "'2024-01-05 10:20:30.045', 12.50, 'line1\\r\\nline2'), (2, :marker, NULL, NULL, NULL, NULL, NULL, NULL)"));
  runner_.ParamByName(QStringLiteral("marker")).SetAsString(nullV);
  runner_.Execute();
  EXPECT_EQ(runner_.RowsAffected(), 2);
  runner_.SetText(QStringLiteral("SELECT * FROM t ORDER BY id"));
  runner_.Open();
  TStringGrid grid(9, 3);
  // The third argument is false for row one and true for row two. In both rows, SQL NULL and the
  // stored nullV text both appear as nullV, and the blob appears as blobV.
  runner_.AssignToStringGrid(grid, 1, false);
  runner_.Next();
  runner_.AssignToStringGrid(grid, 2, true);
  EXPECT_EQ(grid.Row(1), (QStringList{QStringLiteral("."), QStringLiteral("1"), nullV, blobV, QStringLiteral("2024-01-05"),
                                      QStringLiteral("2024-01-05 10:20:30"), QStringLiteral("2024-01-05 10:20:30.045"),
                                      QStringLiteral("12.50"), QStringLiteral("line1\r\nline2")}));
  EXPECT_EQ(grid.Row(2), (QStringList{QStringLiteral("."), QStringLiteral("2"), nullV, nullV, nullV, nullV, nullV, nullV, nullV}));
  // After Next the runner is on row two, whose txt holds the marker text rather than SQL NULL.
  // First moves back to row one, where txt is NULL.
  EXPECT_FALSE(runner_.Fields(1).IsNull());
  runner_.First();
  EXPECT_TRUE(runner_.Fields(1).IsNull());
  EXPECT_EQ(runner_.Fields(2).DataType(), TFieldType::Blob);
  EXPECT_EQ(runner_.Fields(2).AsBytes(), QByteArray("\x00\xff", 2));
  EXPECT_EQ(runner_.Fields(3).DataType(), TFieldType::Date);
  EXPECT_EQ(runner_.Fields(4).DataType(), TFieldType::DateTime);
  // The TEXT column memo is reported as a String field.
  EXPECT_EQ(runner_.Fields(7).DataType(), TFieldType::String);
}

TEST_F(TMariaDbTest, LongTextParameterIsSentAsOneLiteral) {
  KESTREL_CONNECT_MARIADB();
  // The value mixes a quote, a backslash, a semicolon, 5000 repeated characters, a colon name and
  // a comment start. It comes back unchanged, which shows the parameter is sent as one escaped
  // literal, while the log keeps the :p placeholder.
  const QString text = QStringLiteral("it's a \\ long text; ") + QString(5000, QLatin1Char('x')) + QStringLiteral(" :p -- '");
  runner_.SetText(QStringLiteral("SELECT :p AS v"));
  runner_.ParamByName(QStringLiteral("p")).SetAsString(text);
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsString(), text);
  EXPECT_EQ(LogLines().first(), QStringLiteral("SELECT :p AS v"));
}

TEST_F(TMariaDbTest, StatementsWithoutRowsAreNoFailure) {
  KESTREL_CONNECT_MARIADB();
  Exec(QStringLiteral("CREATE TABLE t (a INT)"));
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (1)"));
  EXPECT_FALSE(runner_.OpenOrExecuteRows());
  runner_.SetText(QStringLiteral("SELECT a FROM t WHERE a > 100"));
  EXPECT_TRUE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(runner_.RecordCount(), 0);
  EXPECT_TRUE(runner_.Eof());
  EXPECT_TRUE(boxes_->shown.isEmpty());
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("INSERT INTO t VALUES (1)"), QStringLiteral("/* Executed */"),
                               QStringLiteral("SELECT a FROM t WHERE a > 100")}));
}

TEST_F(TMariaDbTest, ExecuteFailureGoesToTheLogAndTheCaller) {
  KESTREL_CONNECT_MARIADB();
  boxes_->queueAnswer(mrNo);
  runner_.SetText(QStringLiteral("UPDATE missing SET a = 1"));
  EXPECT_THROW(runner_.Execute(), ESqlError);
  // FLastError holds SQL_ERROR_TAG followed by the driver's "[MySQL]" text, while the log entry
  // leaves the driver tag out.
  EXPECT_EQ(runner_.FLastError, SQL_ERROR_TAG + QStringLiteral("[MySQL] Table '%1.missing' doesn't exist").arg(database_));
  EXPECT_EQ(LogLines().last(), QStringLiteral("/* ERROR:  Table '%1.missing' doesn't exist */").arg(database_));
  // Error entries are drawn in pure red.
  EXPECT_EQ(LogEntryColor(LogLines().last()), QColor(255, 0, 0));
  Exec(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, a INT)"));
  runner_.SetText(QStringLiteral("INSERT INTO t (a) VALUES (1)"));
  runner_.Execute();
  // After the earlier failure, Execute works again, and LastInsertId gives the AUTO_INCREMENT
  // value of the first row in the new table, 1.
  EXPECT_EQ(runner_.LastInsertId(), 1);
}
} // namespace

namespace {
TEST_F(TMariaDbTest, ValueLargerThanThePacketLimitFailsWithTheServersMessageAndWritesNothing) {
  KESTREL_CONNECT_MARIADB();
  runner_.SetText(QStringLiteral("CREATE TABLE big (id INT PRIMARY KEY, v LONGTEXT)"));
  runner_.ExecSQL();
  runner_.SetText(QStringLiteral("SELECT @@max_allowed_packet"));
  runner_.Open();
  // The packet limit is read from the server, so the test adapts to its configuration.
  const qint64 limit = runner_.Fields(0).AsLargeInt();
  ASSERT_GT(limit, 0);
  // The upper bound keeps the test string, which is limit + 1024 characters, to a size the test
  // can build in memory.
  ASSERT_LT(limit, 200LL * 1024 * 1024);

  boxes_->queueAnswer(mrNo);
  // The statement exceeds max_allowed_packet by at least 1024 characters. The 'small' row is part
  // of the same statement.
  runner_.SetText(QStringLiteral("INSERT INTO big VALUES (1, 'small'), (2, '") + QString(limit + 1024, QLatin1Char('x')) +
                  QStringLiteral("')"));
  try {
    runner_.ExecSQL();
    ADD_FAILURE() << "a statement larger than the packet limit was reported as done";
  } catch (const ESqlError& e) {
    // The thrown message must name max_allowed_packet.
    EXPECT_TRUE(e.Message().contains(QLatin1String("max_allowed_packet"))) << e.Message().toStdString();
  }
  // The server may have closed the connection; a new one reads the table.
  QString error;
  ASSERT_TRUE(connection_.Open(ServerSettings(database_), &error)) << error.toStdString();
  // Nothing of the statement is stored: not even the small row before the large value.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM big")), QStringLiteral("0"));
}
} // namespace
