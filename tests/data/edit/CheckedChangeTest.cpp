// SPDX-License-Identifier: GPL-3.0-or-later
// Changes checked against the rows they touch, recorded and on real databases.
#include "data/edit/CheckedChange.h"

#include "EditDbTest.h"

#include "foundation/sql/TRecordingSqlRunner.h"
#include "foundation/sql/TSql.h"

#include <gtest/gtest.h>

namespace {
// Builds a change from its statement, the number of rows it must touch and an optional statement
// that counts the matching rows; params start empty.
TCheckedChange Change(const QString& statement, qint64 expected, const QString& count = QString()) {
  TCheckedChange change;
  change.statement = statement;
  change.countStatement = count;
  change.expectedRows = expected;
  return change;
}

TEST(CheckedChangeRecordedTest, MsSqlRunsInsideATransactionAndRollsBackWrongCounts) {
  struct TCase {
    qint64 affected;
    TChangeResult result;
    const char* last;
  };
  // Each case gives the rows the UPDATE reports. Exactly the expected 1 commits; 0 gives NotFound
  // and 2 gives TooMany, and both are rolled back.
  for (const TCase& c : {TCase{1, TChangeResult::Done, "COMMIT TRANSACTION"},
                         TCase{0, TChangeResult::NotFound, "ROLLBACK TRANSACTION"},
                         TCase{2, TChangeResult::TooMany, "ROLLBACK TRANSACTION"}}) {
    TRecordingSqlRunner runner(TEngine::MsSql);
    // Answers are queued in order: one for BEGIN TRANSACTION, one for the change itself with
    // c.affected rows, and one for the closing COMMIT or ROLLBACK.
    runner.QueueExecuted();
    runner.QueueExecuted(c.affected);
    runner.QueueExecuted();
    TCheckedChange change = Change(QStringLiteral("UPDATE [t] SET [c] = :upValue WHERE [id] = N'1'"), 1);
    change.params.insert(QStringLiteral("upValue"), QStringLiteral("it's"));
    const TChangeOutcome outcome = RunCheckedChange(runner, change);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(runner.statements,
              (QStringList{QStringLiteral("BEGIN TRANSACTION"), change.statement, QString::fromLatin1(c.last)}));
    // The logged form of the change has the parameter written in as an N'' literal, with its quote
    // doubled.
    EXPECT_EQ(runner.statementsWithParams.value(1), QStringLiteral("UPDATE [t] SET [c] = N'it''s' WHERE [id] = N'1'"));
    // Only a Done outcome has no message.
    EXPECT_EQ(outcome.Done(), outcome.Message().isEmpty());
  }
}

TEST(CheckedChangeRecordedTest, NullParameterIsLoggedAsNull) {
  TRecordingSqlRunner runner(TEngine::MsSql);
  QVariantMap params;
  params.insert(QStringLiteral("upValue"), QVariant());
  // A null parameter is written as NULL in the logged statement.
  EXPECT_EQ(LoggedStatement(runner, QStringLiteral("UPDATE [t] SET [c] = :upValue WHERE w"), params),
            QStringLiteral("UPDATE [t] SET [c] = NULL WHERE w"));
}

TEST(CheckedChangeRecordedTest, FailingStatementIsRolledBackAndThrown) {
  TRecordingSqlRunner runner(TEngine::MsSql);
  runner.QueueExecuted();
  // The change itself fails; the third answer serves the rollback.
  runner.QueueError(QStringLiteral("[ODBC] conversion failed"));
  runner.QueueExecuted();
  EXPECT_THROW(RunCheckedChange(runner, Change(QStringLiteral("DELETE FROM [t] WHERE w"), 1)), ESqlError);
  // The rollback is sent before the error is thrown on.
  EXPECT_EQ(runner.statements.value(2), QStringLiteral("ROLLBACK TRANSACTION"));
}

using CheckedChangeLiveTest = TEditDbTest;

// Two equal rows without a key: the condition of one matches both.
void ExpectSecondMatchRefused(TDb& db) {
  RunOrFail(db, QStringLiteral("CREATE TABLE twins (n INT, t VARCHAR(10))"));
  RunOrFail(db, QStringLiteral("INSERT INTO twins VALUES (1, 'a'), (1, 'a'), (2, 'b')"));
  ASSERT_TRUE(db.dbConnect());
  const QString where = QStringLiteral("n = 1 AND t = 'a'");
  TCheckedChange change = Change(QStringLiteral("UPDATE twins SET t = :upValue WHERE ") + where, 1,
                                 QStringLiteral("SELECT count(*) FROM twins WHERE ") + where);
  change.params.insert(QStringLiteral("upValue"), QStringLiteral("z"));
  // The count statement finds both twins, so the UPDATE is refused as TooMany with 2 rows, and the
  // table keeps a|a|b.
  TChangeOutcome outcome = RunCheckedChange(sql, change);
  EXPECT_EQ(outcome.result, TChangeResult::TooMany);
  EXPECT_EQ(outcome.rows, 2);
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT t FROM twins ORDER BY n, t")), QStringLiteral("a|a|b"));

  change = Change(QStringLiteral("DELETE FROM twins WHERE ") + where, 1, QStringLiteral("SELECT count(*) FROM twins WHERE ") + where);
  // The DELETE is refused the same way, and all 3 rows remain.
  EXPECT_EQ(RunCheckedChange(sql, change).result, TChangeResult::TooMany);
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM twins")), QStringLiteral("3"));

  const QString none = QStringLiteral("n = 9");
  change = Change(QStringLiteral("UPDATE twins SET t = 'q' WHERE ") + none, 1, QStringLiteral("SELECT count(*) FROM twins WHERE ") + none);
  // No row has n = 9, so the result is NotFound.
  EXPECT_EQ(RunCheckedChange(sql, change).result, TChangeResult::NotFound);

  // Writing the value a row already holds still finds the row (MySQL counts it as unchanged).
  const QString one = QStringLiteral("n = 2");
  change = Change(QStringLiteral("UPDATE twins SET t = :upValue WHERE ") + one, 1, QStringLiteral("SELECT count(*) FROM twins WHERE ") + one);
  change.params.insert(QStringLiteral("upValue"), QStringLiteral("b"));
  EXPECT_EQ(RunCheckedChange(sql, change).result, TChangeResult::Done);
  change.params.insert(QStringLiteral("upValue"), QVariant());
  // Writing NULL also finds the row. The value reads back as NULL, and the activity log shows NULL
  // written into the statement.
  EXPECT_EQ(RunCheckedChange(sql, change).result, TChangeResult::Done);
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT t FROM twins WHERE n = 2")), QStringLiteral("NULL"));
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("UPDATE twins SET t = NULL WHERE n = 2")));
}

// Runs the shared checks on the fixture's SQLite database.
TEST_F(CheckedChangeLiveTest, SqliteRefusesASecondMatchAndCommitsOne) { ExpectSecondMatchRefused(Sqlite()); }

TEST_F(CheckedChangeLiveTest, MariaDbRefusesASecondMatchAndCommitsOne) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  // The shared checks run on the record held by fresh.
  ExpectSecondMatchRefused(*fresh.record);
}
} // namespace
