// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlTestSupport.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/TRecordingSqlRunner.h"

namespace {
class TRecordingSqlRunnerTest : public TSqlTestBase {};

// These tests need no members of their own; the fixture gives them the base's LogLines() and
// boxes_ helpers.
TEST_F(TRecordingSqlRunnerTest, AnswersWithCannedRowsAndRecordsTheStatements) {
  TRecordingSqlRunner runner;
  // QueueRows stores one canned table for the next statement that is opened. Row two holds nullV
  // in the type column, and FieldByName later reports that cell as null.
  runner.QueueRows({QStringLiteral("name"), QStringLiteral("type")},
                   {{QStringLiteral("t1"), QStringLiteral("U")}, {QStringLiteral("t2"), nullV}});
  runner.SetText(QStringLiteral("SELECT name, type FROM sys.objects WHERE name = :n"));
  // In statementsWithParams the quote inside the value is doubled and the literal gets an N
  // prefix, while statements keeps the :n placeholder text.
  runner.ParamByName(QStringLiteral("n")).SetAsString(QStringLiteral("O'x"));
  runner.Open();
  EXPECT_EQ(runner.RecordCount(), 2);
  runner.Next();
  EXPECT_TRUE(runner.FieldByName(QStringLiteral("type")).IsNull());
  TStringGrid grid(3, 2);
  // AssignToStringGrid writes the current record into grid row 1, which is the second row after
  // Next. Column 0 gets "." and the fields follow from column 1, so a grid three columns wide
  // holds the two fields.
  runner.AssignToStringGrid(grid, 1);
  EXPECT_EQ(grid.Row(1), (QStringList{QStringLiteral("."), QStringLiteral("t2"), nullV}));
  EXPECT_EQ(runner.statements, (QStringList{QStringLiteral("SELECT name, type FROM sys.objects WHERE name = :n")}));
  EXPECT_EQ(runner.statementsWithParams,
            (QStringList{QStringLiteral("SELECT name, type FROM sys.objects WHERE name = N'O''x'")}));
  // The log holds only the raw text with its placeholder, followed by the row-count note for the
  // two canned rows.
  EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("SELECT name, type FROM sys.objects WHERE name = :n"), SelectedNote(2)}));
}

TEST_F(TRecordingSqlRunnerTest, ScriptsSplitAndLogAsOnTheServer) {
  TRecordingSqlRunner runner(TEngine::MsSql);
  // Queued replies are used in order, one per statement: the UPDATE takes the executed reply and
  // the SELECT takes the rows.
  runner.QueueExecuted(3);
  runner.QueueRows({QStringLiteral("n")}, {{QStringLiteral("1")}});
  runner.SetText(QStringLiteral("UPDATE t SET a = 1\r\nGO\r\nSELECT count(*) AS n FROM t"));
  EXPECT_TRUE(runner.OpenOrExecuteRows());
  EXPECT_EQ(runner.statements, (QStringList{QStringLiteral("UPDATE t SET a = 1"), QStringLiteral("SELECT count(*) AS n FROM t")}));
  EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("UPDATE t SET a = 1"), QStringLiteral("/* Executed */"),
                                     QStringLiteral("SELECT count(*) AS n FROM t")}));
}

TEST_F(TRecordingSqlRunnerTest, CannedErrorsTakeTheErrorPath) {
  TRecordingSqlRunner runner(TEngine::MsSql);
  runner.QueueError(SqlDriverMessage(TEngine::MsSql, QStringLiteral("Invalid object name 'x'.")));
  runner.SetText(QStringLiteral("DELETE FROM x"));
  // Answers No to the message box that the error path raises, so Execute throws ESqlError to the
  // test.
  boxes_->queueAnswer(mrNo);
  EXPECT_THROW(runner.Execute(), ESqlError);
  // The canned text is logged inside an ERROR entry written like a comment, and FLastError keeps
  // the same text.
  EXPECT_EQ(LogLines().last(), QStringLiteral("/* ERROR: [MSSQL] Invalid object name 'x'. */"));
  EXPECT_EQ(runner.FLastError, SqlDriverMessage(TEngine::MsSql, QStringLiteral("Invalid object name 'x'.")));
}

TEST_F(TRecordingSqlRunnerTest, ResponderAnswersWhenNothingIsQueued) {
  TRecordingSqlRunner runner(TEngine::Firebird);
  // With nothing queued, each statement goes to responder. GetCount wraps the text in a count
  // query, which starts with SELECT, so it gets the one-cell table and reads 9.
  runner.responder = [](const QString& statement) {
    return statement.startsWith(QStringLiteral("SELECT")) ? TCannedReply::Table({QStringLiteral("c")}, {{QStringLiteral("9")}})
                                                          : TCannedReply::Executed(1);
  };
  runner.SetText(QStringLiteral("SELECT c FROM t"));
  EXPECT_EQ(runner.GetCount(), 9);
  EXPECT_EQ(runner.statements.last(), QStringLiteral("SELECT count(*) FROM (SELECT c FROM t) as t"));
  runner.SetText(QStringLiteral("DELETE FROM t"));
  runner.Execute();
  EXPECT_EQ(runner.RowsAffected(), 1);
  // The interface reports the engine that was passed to the constructor.
  ISqlRunner& asInterface = runner;
  EXPECT_EQ(asInterface.Engine(), TEngine::Firebird);
}
} // namespace
