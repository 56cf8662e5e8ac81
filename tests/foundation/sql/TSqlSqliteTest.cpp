// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlTestSupport.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlCursor.h"

namespace {
using Lines = QStringList;

TEST_F(TSqliteTest, OpenFetchesEverythingAndLogsTheCount) {
  Exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"));
  Exec(QStringLiteral("INSERT INTO t (name) VALUES ('a'), ('b'), ('c')"));
  // Open fetches every row at once, so RecordCount is 3 straight away. FieldByName matches "NAME"
  // to the column name without regard to case.
  runner_.SetText(QStringLiteral("SELECT id, name\r\nFROM t ORDER BY id"));
  runner_.Open();
  EXPECT_EQ(runner_.RecordCount(), 3);
  EXPECT_EQ(runner_.FieldCount(), 2);
  EXPECT_EQ(runner_.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("a"));
  runner_.Next();
  runner_.Next();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 3);
  runner_.Next();
  EXPECT_TRUE(runner_.Eof());
  // For an unknown name FindField returns an invalid field, while FieldByName throws ESqlError.
  EXPECT_FALSE(runner_.FindField(QStringLiteral("missing")).Valid());
  EXPECT_THROW(runner_.FieldByName(QStringLiteral("missing")), ESqlError);
  // The logged text shows each line break as "\r " and is followed by the note for 3 selected
  // rows.
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("SELECT id, name\r FROM t ORDER BY id"), SelectedNote(3)}));
  // After Open the cursor is back at Default.
  EXPECT_EQ(CurrentSqlCursor(), TSqlCursor::Default);
}

TEST_F(TSqliteTest, OpenWithoutLogListsNothingAndRestartsTheLog) {
  runner_.SetText(QStringLiteral("SELECT 1"));
  // OpenWithoutLog writes no entry, whether the statement succeeds or fails, and the log is
  // writable again after the failure.
  runner_.OpenWithoutLog();
  EXPECT_EQ(runner_.RecordCount(), 1);
  runner_.SetText(QStringLiteral("SELECT * FROM missing"));
  EXPECT_THROW(runner_.OpenWithoutLog(), ESqlError);
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_TRUE(Log().canWrite);
}

// A caller that paused the log for a longer task keeps it paused through the runner's own
// pauses, whether the statement gave rows, none, or failed.
TEST_F(TSqliteTest, APausedLogStaysPausedThroughTheRunnersOwnPauses) {
  // The outer pause is held for the whole loop. The three texts take different paths: one gives
  // rows, one gives none, and one fails.
  const TLogPaused outer;
  for (const char* text : {"SELECT 1", "CREATE TABLE p (a INT)", "SELECT * FROM missing"}) {
    runner_.SetText(QString::fromUtf8(text));
    try {
      runner_.OpenWithoutLog();
    } catch (const ESqlError&) {  // NOLINT(bugprone-empty-catch): only the log's state counts
    }
    EXPECT_FALSE(Log().canWrite) << text;
    runner_.SetText(QString::fromUtf8(text));
    try {
      runner_.OpenOrExecuteRows();
    } catch (const ESqlError&) {  // NOLINT(bugprone-empty-catch): only the log's state counts
    }
    EXPECT_FALSE(Log().canWrite) << text;
  }
  // Because the log stays paused, none of the six calls adds an entry.
  EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(TSqliteTest, OpenFailureIsNotLoggedAndRestoresTheCursor) {
  // The cursor is set before the failing Open, which must put it back.
  SetSqlCursor(TSqlCursor::Default);
  runner_.SetText(QStringLiteral("SELECT * FROM missing"));
  try {
    runner_.Open();
    FAIL() << "no error";
  } catch (const ESqlError& e) {
    // The message is SQL_ERROR_TAG followed by the driver-tagged text.
    EXPECT_EQ(e.Message(), SQL_ERROR_TAG + QStringLiteral("[SQLite] no such table: missing"));
  }
  // The statement is logged before it runs, but no error entry follows and no message box is
  // shown.
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("SELECT * FROM missing")}));
  EXPECT_EQ(CurrentSqlCursor(), TSqlCursor::Default);
  EXPECT_TRUE(boxes_->shown.isEmpty());
}

TEST_F(TSqliteTest, OpenOnAStatementWithoutRowsRunsItAndSaysSo) {
  Exec(QStringLiteral("CREATE TABLE t (a INT)"));
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (1)"));
  // Open still runs a statement that has no result set, as the count of 1 shows. It then throws
  // ESqlNoResultSet and leaves the runner inactive.
  EXPECT_THROW(runner_.Open(), ESqlNoResultSet);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("1"));
  EXPECT_FALSE(runner_.Active());
}

TEST_F(TSqliteTest, ThreeStatementScriptTakesEffectWhole) {
  // With no GO line, the semicolon script goes as one batch. All three statements take effect, and
  // a single Executed note follows.
  runner_.SetText(QStringLiteral("CREATE TABLE t (a INT);\r\nINSERT INTO t VALUES (1);\r\nINSERT INTO t VALUES (2);"));
  EXPECT_FALSE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(a) FROM t")), QStringLiteral("1,2"));
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("CREATE TABLE t (a INT);\r INSERT INTO t VALUES (1);\r INSERT INTO t VALUES (2);"),
                               QStringLiteral("/* Executed */")}));
  EXPECT_TRUE(Log().canWrite);
}

TEST_F(TSqliteTest, SemicolonBatchKeepsTheLastResult) {
  Exec(QStringLiteral("CREATE TABLE t (a INT)"));
  // Only the last result is kept, y = 5 * 2. The trailing "-- done" comment does not spoil it, and
  // no Executed note is logged because the batch gave rows.
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (5);\r\nSELECT 1 AS x;\r\nSELECT a * 2 AS y FROM t; -- done"));
  EXPECT_TRUE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(runner_.Fields(0).FieldName(), QStringLiteral("y"));
  EXPECT_EQ(runner_.Fields(0).AsString(), QStringLiteral("10"));
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("INSERT INTO t VALUES (5);\r SELECT 1 AS x;\r SELECT a * 2 AS y FROM t; -- done")}));
}

TEST_F(TSqliteTest, GoSeparatedBatchesRunOneByOne) {
  runner_.SetText(QStringLiteral("SELECT 1 AS a\r\nGO\r\nSELECT 2 AS b"));
  EXPECT_TRUE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(runner_.Fields(0).FieldName(), QStringLiteral("b"));
  // After the GO batches, Text() holds only the last batch. Neither SELECT batch gets an Executed
  // note.
  EXPECT_EQ(runner_.Text(), QStringLiteral("SELECT 2 AS b"));
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("SELECT 1 AS a"), QStringLiteral("SELECT 2 AS b")}));
}

TEST_F(TSqliteTest, FailingMiddleBatchStopsTheScript) {
  // Answers No to the box offering AI analysis, which is shown once for the failing batch.
  boxes_->queueAnswer(mrNo);
  runner_.SetText(QStringLiteral("CREATE TABLE t (a INT)\r\nGO\r\nINSERT INTO missing VALUES (1)\r\nGO\r\nINSERT INTO t VALUES (1)"));
  EXPECT_THROW(runner_.OpenOrExecuteRows(), ESqlError);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("CREATE TABLE t (a INT)"), QStringLiteral("/* Executed */"),
                               QStringLiteral("INSERT INTO missing VALUES (1)"),
                               QStringLiteral("/* ERROR: [SQLite] no such table: missing */")}));
  EXPECT_TRUE(Log().canWrite);
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_TRUE(boxes_->shown[0].text.endsWith(QStringLiteral("Do you want to analyze sql using AI?")));
  // The last entry, the error, is of kind Error.
  EXPECT_EQ(LogEntryKind(LogLines().last()), TLogKind::Error);
}

TEST_F(TSqliteTest, TextWithANulCharacterRunsNothing) {
  Exec(QStringLiteral("CREATE TABLE t (a INT)"));
  // The NUL can follow a complete statement, open the text, or sit inside a string literal. Each
  // text throws before any statement runs, so t stays empty.
  const QString cases[] = {QStringLiteral("INSERT INTO t VALUES (1);") + QChar(0) + QStringLiteral("/\n/"),
                           QChar(0) + QStringLiteral("/\n/"),
                           QStringLiteral("INSERT INTO t VALUES ('a") + QChar(0) + QStringLiteral("b')")};
  for (const QString& text : cases) {
    runner_.SetText(text);
    EXPECT_THROW(runner_.ExecSQL(), ESqlError) << text.toStdString();
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
}

TEST_F(TSqliteTest, BlankScriptRunsNothing) {
  // Blank lines yield no batch: the call returns false, logs nothing and leaves Text() empty.
  runner_.SetText(QStringLiteral("\r\n   \r\n\r\n"));
  EXPECT_FALSE(runner_.OpenOrExecuteRows());
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_TRUE(runner_.Text().isEmpty());
}

TEST_F(TSqliteTest, ScriptWithParametersRunsAsOneBatch) {
  // The single parameter :p is counted even across the GO line.
  runner_.SetText(QStringLiteral("SELECT :p AS v\r\nGO\r\nSELECT 2"));
  ASSERT_EQ(runner_.ParamCount(), 1);
  runner_.ParamByName(QStringLiteral("p")).SetAsString(QStringLiteral("x"));
  // SQLite refuses the GO line as text: the batch is not split when it has parameters.
  boxes_->queueAnswer(mrNo);
  EXPECT_THROW(runner_.OpenOrExecuteRows(), ESqlError);
  // Without a GO line the parameters are bound: the quote in "it's" comes back intact and q
  // arrives as 5.
  runner_.SetText(QStringLiteral("SELECT :p AS v, :q AS w"));
  runner_.ParamByName(QStringLiteral("p")).SetAsString(QStringLiteral("it's"));
  runner_.ParamByName(QStringLiteral("q")).SetAsInteger(5);
  EXPECT_TRUE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(runner_.Fields(0).AsString(), QStringLiteral("it's"));
  EXPECT_EQ(runner_.Fields(1).AsInteger(), 5);
}

TEST_F(TSqliteTest, GetCountDropsOrderByAndLimit) {
  Exec(QStringLiteral("CREATE TABLE t (a INT)"));
  Exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 25) INSERT INTO t SELECT x FROM n"));
  runner_.SetText(QStringLiteral("SELECT * FROM t ORDER BY a LIMIT 10"));
  EXPECT_EQ(runner_.GetCount(), 25);
  EXPECT_EQ(runner_.Text(), QStringLiteral("SELECT * FROM t ORDER BY a LIMIT 10"));
  // Given an argument, GetCount counts rows of that table expression directly instead of wrapping
  // the text.
  EXPECT_EQ(runner_.GetCount(QStringLiteral("\"t\"")), 25);
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("SELECT count(*) FROM (SELECT * FROM t) as t"), SelectedNote(1),
                               QStringLiteral("SELECT count(*) FROM \"t\""), SelectedNote(1)}));
}

TEST_F(TSqliteTest, NullAndTheStoredMarkerLookTheSameInTheGrid) {
  Exec(QStringLiteral("CREATE TABLE t (id INT, txt TEXT, b BLOB, d DATE, dt DATETIME, x REAL)"));
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (1, NULL, x'00ff', '2024-01-05', '2024-01-05 10:20:30', 1.5), "
                                 "(2, :marker, NULL, NULL, NULL, NULL)"));
  // Row two's txt stores the nullV text as an ordinary string, not as NULL.
  runner_.ParamByName(QStringLiteral("marker")).SetAsString(nullV);
  runner_.Execute();
  runner_.SetText(QStringLiteral("SELECT * FROM t ORDER BY id"));
  runner_.Open();
  TStringGrid grid(7, 3);
  // A grid seven columns wide holds the "." column and the six fields.
  runner_.AssignToStringGrid(grid, 1, false);
  EXPECT_TRUE(runner_.Fields(1).IsNull());
  runner_.Next();
  runner_.AssignToStringGrid(grid, 2, false);
  // Row two's txt is not NULL, yet both rows show nullV in the grid. The marker is nine characters
  // long.
  EXPECT_FALSE(runner_.Fields(1).IsNull());
  EXPECT_EQ(grid.Row(1), (QStringList{QStringLiteral("."), QStringLiteral("1"), nullV, blobV, QStringLiteral("2024-01-05"),
                                      QStringLiteral("2024-01-05 10:20:30"), QStringLiteral("1.5")}));
  EXPECT_EQ(grid.Row(2), (QStringList{QStringLiteral("."), QStringLiteral("2"), nullV, nullV, nullV, nullV, nullV}));
  EXPECT_EQ(nullV.size(), 9);
  runner_.First();
  EXPECT_EQ(runner_.Fields(2).AsBytes(), QByteArray("\x00\xff", 2));
  // The stored DATETIME text reads back as this QDateTime.
  EXPECT_EQ(runner_.Fields(4).AsDateTime(), QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30)));
}

TEST_F(TSqliteTest, ExecuteLogsAffectedRowsAndErrors) {
  Exec(QStringLiteral("CREATE TABLE t (a INT)"));
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (1), (2)"));
  runner_.Execute();
  EXPECT_EQ(runner_.RowsAffected(), 2);
  EXPECT_EQ(CurrentSqlCursor(), TSqlCursor::Default);
  // Answering Yes hands the failing statement to AI, which the log counts once.
  boxes_->queueAnswer(mrYes);
  runner_.SetText(QStringLiteral("UPDATE missing SET a = 1"));
  EXPECT_THROW(runner_.Execute(), ESqlError);
  EXPECT_EQ(runner_.FLastError, SQL_ERROR_TAG + QStringLiteral("[SQLite] no such table: missing"));
  // A successful Execute logs the affected-rows note for 2 rows, and the failing one is followed
  // by its ERROR entry.
  EXPECT_EQ(LogLines(), (Lines{QStringLiteral("INSERT INTO t VALUES (1), (2)"), AffectedNote(2),
                               QStringLiteral("UPDATE missing SET a = 1"),
                               QStringLiteral("/* ERROR: [SQLite] no such table: missing */")}));
  EXPECT_EQ(Log().AiHandOverCount(), 1);
  EXPECT_EQ(Log().LastAiStatement(), QStringLiteral("UPDATE missing SET a = 1"));
  runner_.SetText(QStringLiteral("DELETE FROM t"));
  runner_.Execute();
  // A later successful Execute clears FLastError, and RowsAffected reports the two deleted rows.
  EXPECT_TRUE(runner_.FLastError.isEmpty());
  EXPECT_EQ(runner_.RowsAffected(), 2);
}

TEST_F(TSqliteTest, ExecSqlLogsNothing) {
  runner_.SetText(QStringLiteral("CREATE TABLE t (a INT)"));
  // ExecSQL logs nothing, leaves FLastError empty and shows no box, even when it throws.
  runner_.ExecSQL();
  runner_.SetText(QStringLiteral("INSERT INTO missing VALUES (1)"));
  EXPECT_THROW(runner_.ExecSQL(), ESqlError);
  EXPECT_TRUE(runner_.FLastError.isEmpty());
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_TRUE(boxes_->shown.isEmpty());
}

TEST_F(TSqliteTest, LastInsertIdComesFromTheEngine) {
  Exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, a INT)"));
  runner_.SetText(QStringLiteral("INSERT INTO t (a) VALUES (1), (2)"));
  runner_.ExecSQL();
  // After a two-row insert, LastInsertId is the id of the last row, 2.
  EXPECT_EQ(runner_.LastInsertId(), 2);
}

TEST_F(TSqliteTest, AnUnconnectedRunnerFailsCleanly) {
  // This connection is never opened. Open throws, OpenOrExecuteRows throws once the box is
  // answered No, the log stays writable, and LastInsertId is 0.
  TDbConnection none(QStringLiteral("kestrel_test_none"));
  TSql runner(none);
  runner.SetText(QStringLiteral("SELECT 1"));
  EXPECT_THROW(runner.Open(), ESqlError);
  boxes_->queueAnswer(mrNo);
  EXPECT_THROW(runner.OpenOrExecuteRows(), ESqlError);
  EXPECT_TRUE(Log().canWrite);
  EXPECT_EQ(runner.LastInsertId(), 0);
}

TEST_F(TSqliteTest, ConnectionSwitchesDriverUnderOneName) {
  // names reads the connection name and database name from inside connection_.Run.
  const auto names = [this] {
    QStringList read;
    connection_.Run(QString(), [&] { read << connection_.Database().connectionName() << connection_.Database().databaseName(); });
    return read;
  };
  const QString first = names().value(0);
  TConnectionSettings s;
  s.qtDriver = QStringLiteral("QSQLITE");
  s.databaseName = dir_.filePath(QStringLiteral("other.db"));
  ASSERT_TRUE(connection_.Open(s));
  // Reopening with another file keeps the connection name and changes only the database name.
  EXPECT_EQ(names(), QStringList({first, s.databaseName}));
  s.qtDriver = QStringLiteral("QNOSUCHDRIVER");
  QString error;
  // An unknown driver makes Open return false with a message and leaves the connection
  // disconnected.
  EXPECT_FALSE(connection_.Open(s, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(connection_.Connected());
}
} // namespace
