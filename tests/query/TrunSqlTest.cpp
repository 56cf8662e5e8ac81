// SPDX-License-Identifier: GPL-3.0-or-later
// The statement dialog's run (confirmation, "GO" batches, stop at the first failure) and the
// silent run that returns the generated key: as exact text on a recording runner, and on
// real SQLite and MariaDB databases.
#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"
#include "query/TrunSql.h"

#include "catalog/TDb.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlTransaction.h"
#include "foundation/sql/TRecordingSqlRunner.h"
#include "foundation/sql/TSql.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The second separator is a lowercase "go" with blanks around it, and it still splits. The
// expected three statements have no separators or line breaks.
const QString kThreeBatches = QStringLiteral("UPDATE a SET x = 1\r\nGO\r\nUPDATE b SET y = 2\r\n  go  \r\nUPDATE c SET z = 3");

// Confirms every question and records what it was shown; `answer` replaces the statement.
struct TQuestionRecorder {
  QStringList messages, statements;
  std::optional<QString> answer;
  bool cancel = false;
  void Install() {
    // The callback captures this, so it must be removed (SetQuestion(nullptr)) before the recorder
    // is destroyed with the fixture.
    TrunSql::SetQuestion([this](const QString& message, const QString& statement) -> std::optional<QString> {
      messages << message;
      statements << statement;
      // Returning no text means the user cancelled.
      if (cancel) return std::nullopt;
      // A set answer replaces the statement, as if edited in the dialog.
      if (answer) return answer;
      return statement;
    });
  }
};

class TrunSqlRecordedTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    // The statements run on a recording runner as an MsSql engine, so the exact text sent can be
    // compared.
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
    question.Install();
  }
  void TearDown() override { TrunSql::SetQuestion(nullptr); }
  TQuestionRecorder question;
};

// The question is asked once with the whole script, and then each batch runs separately and in
// order.
TEST_F(TrunSqlRecordedTest, RunsEveryGoBatchInOrderAfterConfirmation) {
  EXPECT_TRUE(TrunSql::showQuestion(QStringLiteral("Drop the column?"), kThreeBatches, nullptr, QString(), &db));
  EXPECT_EQ(question.messages, QStringList{QStringLiteral("Drop the column?")});
  EXPECT_EQ(question.statements, QStringList{kThreeBatches});
  EXPECT_EQ(runner.statements, (QStringList{QStringLiteral("UPDATE a SET x = 1"), QStringLiteral("UPDATE b SET y = 2"),
                                            QStringLiteral("UPDATE c SET z = 3")}));
}

TEST_F(TrunSqlRecordedTest, AFailingMiddleBatchStopsTheRunAndReturnsFalse) {
  // The replies are used one per batch: success, error, success. The third is never taken, which
  // leaves one pending reply.
  runner.QueueExecuted(1);
  runner.QueueError(SqlDriverMessage(TEngine::MsSql, QStringLiteral("Invalid object name 'b'.")));
  runner.QueueExecuted(1);
  boxes->queueAnswer(mrNo);  // the error box's offer to ask the assistant
  EXPECT_FALSE(TrunSql::showQuestion(QStringLiteral("Run?"), kThreeBatches, nullptr, QString(), &db));
  EXPECT_EQ(runner.statements, (QStringList{QStringLiteral("UPDATE a SET x = 1"), QStringLiteral("UPDATE b SET y = 2")}));
  EXPECT_EQ(runner.PendingReplies(), 1);  // the third batch never ran
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown[0].text.contains(QStringLiteral("Invalid object name 'b'.")));
}

TEST_F(TrunSqlRecordedTest, CancelRunsNothing) {
  question.cancel = true;
  EXPECT_FALSE(TrunSql::showQuestion(QStringLiteral("Run?"), kThreeBatches, nullptr, QString(), &db));
  EXPECT_TRUE(runner.statements.isEmpty());
}

TEST_F(TrunSqlRecordedTest, TheEditedTextIsWhatRuns) {
  question.answer = QStringLiteral("DELETE FROM t WHERE id = 7");
  EXPECT_TRUE(TrunSql::showQuestion(QStringLiteral("Run?"), QStringLiteral("DELETE FROM t"), nullptr, QString(), &db));
  EXPECT_EQ(runner.statements, QStringList{QStringLiteral("DELETE FROM t WHERE id = 7")});
}

TEST_F(TrunSqlRecordedTest, ATextEmptiedInTheDialogRunsNothingAndIsNoSuccess) {
  // Once the blanks and the separator are removed, no batch remains, so nothing runs and the
  // result is false.
  question.answer = QStringLiteral("  \r\nGO\r\n");
  EXPECT_FALSE(TrunSql::showQuestion(QStringLiteral("Run?"), QStringLiteral("DELETE FROM t"), nullptr, QString(), &db));
  EXPECT_TRUE(runner.statements.isEmpty());
}

TEST_F(TrunSqlRecordedTest, ParametersGiveTheirValuesToTheBatchesThatUseThem) {
  TSqlParams params;
  // The list holds two names, but only upValue is used in the statement.
  params.Rebuild({QStringLiteral("upValue"), QStringLiteral("unused")});
  params.ParamByName(QStringLiteral("upValue")).SetAsString(QStringLiteral("O'Brien"));
  EXPECT_TRUE(TrunSql::showQuestion(QStringLiteral("Run?"), QStringLiteral("UPDATE t SET n = :upValue WHERE id = 1"),
                                    &params, QString(), &db));
  // For MsSql the value becomes an N'' literal with the apostrophe doubled: O'Brien gives
  // N'O''Brien'.
  EXPECT_EQ(runner.statementsWithParams, QStringList{QStringLiteral("UPDATE t SET n = N'O''Brien' WHERE id = 1")});
}

TEST_F(TrunSqlRecordedTest, WithoutTheDialogAMessageBoxAsksRunItOrCancel) {
  // Without a question callback, a message box asks instead. Cancel runs nothing, and OK runs the
  // statement.
  TrunSql::SetQuestion(nullptr);
  boxes->queueAnswer(mrCancel);
  EXPECT_FALSE(TrunSql::showQuestion(QStringLiteral("Drop?"), QStringLiteral("DROP TABLE t"), nullptr, QString(), &db));
  EXPECT_TRUE(runner.statements.isEmpty());
  boxes->queueAnswer(mrOk);
  EXPECT_TRUE(TrunSql::showQuestion(QStringLiteral("Drop?"), QStringLiteral("DROP TABLE t"), nullptr, QString(), &db));
  EXPECT_EQ(runner.statements, QStringList{QStringLiteral("DROP TABLE t")});
  ASSERT_EQ(boxes->shown.size(), 2);
  // The box text is the message, a blank line, and then the statement.
  EXPECT_EQ(boxes->shown[1].text, QStringLiteral("Drop?\n\nDROP TABLE t"));
  EXPECT_EQ(boxes->shown[1].buttonCaptions.value(mbOK), QStringLiteral("Run it"));
  EXPECT_EQ(boxes->shown[1].buttonCaptions.value(mbCancel), QStringLiteral("Cancel"));
}

TEST_F(TrunSqlRecordedTest, ExecReturnsTheGeneratedKeyOrNothing) {
  // A zero insert id gives an empty string; 42 gives "42".
  runner.lastInsertId = 0;
  EXPECT_EQ(TrunSql::Exec(QStringLiteral("UPDATE t SET a = 1"), db), QString());
  runner.lastInsertId = 42;
  EXPECT_EQ(TrunSql::Exec(QStringLiteral("INSERT INTO t (a) VALUES (1)"), db), QStringLiteral("42"));
  EXPECT_EQ(runner.statements.last(), QStringLiteral("INSERT INTO t (a) VALUES (1)"));
}

TEST_F(TrunSqlRecordedTest, ExecPassesTheFailureOn) {
  runner.QueueError(SqlDriverMessage(TEngine::MsSql, QStringLiteral("Syntax error.")));
  boxes->queueAnswer(mrNo);
  // Once the error box is declined, the failure reaches the caller as ESqlError.
  EXPECT_THROW(TrunSql::Exec(QStringLiteral("INSERT INTO"), db), ESqlError);
}

// --- Real databases ---

class TrunSqlLiveTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    question.Install();
  }
  void TearDown() override {
    TrunSql::SetQuestion(nullptr);
    TLiveCatalogTest::TearDown();
  }
  // A three-batch script whose second batch fails: false, and the third never ran.
  void ExpectStopAtTheFailingBatch(TDb& db) {
    RunOrFail(db, QStringLiteral("CREATE TABLE steps (n INTEGER)"));
    boxes->queueAnswer(mrNo);
    const QString script = QStringLiteral(
        "INSERT INTO steps (n) VALUES (1)\r\nGO\r\nINSERT INTO no_such_table (n) VALUES (2)\r\nGO\r\n"
        "INSERT INTO steps (n) VALUES (3)");
    EXPECT_FALSE(TrunSql::showQuestion(QStringLiteral("Run?"), script, nullptr, QString(), &db));
    // FirstColumn joins the column's values with "|". Only 1 is present, so the third batch never
    // ran.
    EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT n FROM steps ORDER BY n")), QStringLiteral("1"));
    // The error box is shown only once, with no second box for the skipped batch.
    EXPECT_EQ(boxes->shown.size(), 1);  // the error, once
    EXPECT_TRUE(TrunSql::showQuestion(QStringLiteral("Run?"),
                                      QStringLiteral("INSERT INTO steps (n) VALUES (4)\r\nGO\r\nUPDATE steps SET n = n * 10"),
                                      nullptr, QString(), &db));
    // Rows 1 and 4 are each multiplied by 10, giving "10|40".
    EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT n FROM steps ORDER BY n")), QStringLiteral("10|40"));
  }
  TQuestionRecorder question;
};

TEST_F(TrunSqlLiveTest, SqliteStopsAtTheFailingBatch) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("run.db")));
  ExpectStopAtTheFailingBatch(*db);
}

TEST_F(TrunSqlLiveTest, MariaDbStopsAtTheFailingBatch) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  ExpectStopAtTheFailingBatch(*fresh.record);
}

// On PostgreSQL the batches share one transaction, so a failure undoes the first batch as well.
TEST_F(TrunSqlLiveTest, PostgresRunsTheBatchesOfAScriptInOneTransaction) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE steps (n INTEGER)"));
  boxes->queueAnswer(mrNo);
  const QString failing = QStringLiteral(
      "INSERT INTO steps (n) VALUES (1)\r\nGO\r\nINSERT INTO no_such_table (n) VALUES (2)\r\nGO\r\n"
      "INSERT INTO steps (n) VALUES (3)");
  EXPECT_FALSE(TrunSql::showQuestion(QStringLiteral("Run?"), failing, nullptr, QString(), &db));
  // The count is 0 rather than 1, because the INSERT of 1 was rolled back with the failure.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM steps")), QStringLiteral("0")) << "the first batch went back";
  EXPECT_EQ(boxes->shown.size(), 1);
  const QString good = QStringLiteral("INSERT INTO steps (n) VALUES (4)\r\nGO\r\nUPDATE steps SET n = n * 10");
  EXPECT_TRUE(TrunSql::showQuestion(QStringLiteral("Run?"), good, nullptr, QString(), &db));
  // Only the 4 from this script is left, and after ×10 it reads 40.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT n FROM steps")), QStringLiteral("40"));

  // The user's own open transaction is neither committed nor joined: nothing runs.
  RunOrFail(db, QStringLiteral("BEGIN"));
  boxes->queueAnswer(mrOk);
  EXPECT_FALSE(TrunSql::showQuestion(QStringLiteral("Run?"), good, nullptr, QString(), &db));
  EXPECT_TRUE(ActivityLogText().contains(OpenTransactionMessage())) << ActivityLogText().toStdString();
  // After the rollback, the table still reads 40, showing the refused script changed nothing.
  RunOrFail(db, QStringLiteral("ROLLBACK"));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT n FROM steps")), QStringLiteral("40"));
}

TEST_F(TrunSqlLiveTest, SqliteExecReturnsTheGeneratedKey) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("keys.db")));
  // A statement that makes no row gives no key and so an empty string.
  EXPECT_EQ(TrunSql::Exec(QStringLiteral("CREATE TABLE k (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"), *db), QString());
  EXPECT_EQ(TrunSql::Exec(QStringLiteral("INSERT INTO k (v) VALUES ('a')"), *db), QStringLiteral("1"));
  EXPECT_EQ(TrunSql::Exec(QStringLiteral("INSERT INTO k (v) VALUES ('b')"), *db), QStringLiteral("2"));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT v FROM k ORDER BY id")), QStringLiteral("a|b"));
}

TEST_F(TrunSqlLiveTest, MariaDbExecReturnsTheGeneratedKey) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  EXPECT_EQ(TrunSql::Exec(QStringLiteral("CREATE TABLE k (id INT AUTO_INCREMENT PRIMARY KEY, v TEXT)"), db), QString());
  EXPECT_EQ(TrunSql::Exec(QStringLiteral("INSERT INTO k (v) VALUES ('a')"), db), QStringLiteral("1"));
  // MariaDB reports the key of the first row of a multi-row insert: 2 for 'b', although 'c' got 3.
  EXPECT_EQ(TrunSql::Exec(QStringLiteral("INSERT INTO k (v) VALUES ('b'), ('c')"), db), QStringLiteral("2"));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT v FROM k ORDER BY id")), QStringLiteral("a|b|c"));
}
} // namespace
