// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlTransaction.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TRecordingSqlRunner.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {
// Tests the transaction statements each engine gets and the paths of RunInTransaction. A recording
// runner keeps every statement sent and fails the ones a case names. Engines are picked by
// TestEngine names; an engine whose statements are empty, as for "IB", gets none. Each case resets
// the log, so the last log row belongs to that case.
TEST(SqlTransactionTest, StatementsPerEngine) {
  struct Case {
    const char* engine;
    const char* begin;
    const char* commit;
    const char* rollback;
  };
  const Case cases[] = {
      {"MYSQL", "START TRANSACTION", "COMMIT", "ROLLBACK"},
      {"sqlite", "BEGIN", "COMMIT", "ROLLBACK"},
      {"MSSQL OS-AUTH", "BEGIN TRANSACTION", "COMMIT TRANSACTION", "ROLLBACK TRANSACTION"},
      {"IB", "", "", ""},
  };
  for (const Case& c : cases) {
    const TEngine engine = TestEngine(c.engine);
    EXPECT_EQ(SqlBeginTransaction(engine), QString::fromLatin1(c.begin)) << c.engine;
    EXPECT_EQ(SqlCommit(engine), QString::fromLatin1(c.commit)) << c.engine;
    EXPECT_EQ(SqlRollback(engine), QString::fromLatin1(c.rollback)) << c.engine;
  }
}

// The statements a transaction sends around some work, on each path through it.
TEST(SqlTransactionTest, RunInTransactionCommitsRollsBackOrRefuses) {
  struct Case {
    const char* name;
    TEngine engine;
    int inTransaction;
    QString failing;  // the statement that fails ("" none)
    QStringList sent;
    QString error;  // the error that reaches the caller ("" none)
    bool rollbackNoted;  // the failed rollback shows in the activity log
  };
  const QString kBusy = OpenTransactionMessage();
  const Case cases[] = {
      {"work done", TEngine::MySql, 0, QString(), {"START TRANSACTION", "W", "COMMIT"}, QString(), false},
      {"work fails", TEngine::MySql, 0, QStringLiteral("W"), {"START TRANSACTION", "W", "ROLLBACK"}, QStringLiteral("W failed"), false},
      {"commit fails", TEngine::MsSql, -1, QStringLiteral("COMMIT TRANSACTION"),
       {"BEGIN TRANSACTION", "W", "COMMIT TRANSACTION", "ROLLBACK TRANSACTION"}, QStringLiteral("COMMIT TRANSACTION failed"), false},
      {"rollback fails too", TEngine::Sqlite, 1, QStringLiteral("W|ROLLBACK"), {"BEGIN", "W", "ROLLBACK"}, QStringLiteral("W failed"), true},
      {"an engine without transactions", TEngine::Firebird, 1, QString(), {"W"}, QString(), false},
      {"a transaction of the user's is open", TEngine::MySql, 1, QString(), {}, kBusy, false},
      {"the same on MS SQL", TEngine::MsSql, 1, QString(), {}, kBusy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log().Reset();
    TRecordingSqlRunner runner(c.engine);
    // On MySQL and MS SQL a value of 1 makes RunInTransaction refuse with the open-transaction
    // message and send nothing; -1 on MS SQL and 1 on SQLite still run the work.
    runner.inTransaction = c.inTransaction;
    // A "|" separates several failing statements; one case fails both W and ROLLBACK.
    const QStringList failing = c.failing.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    runner.responder = [&failing](const QString& statement) {
      // A failing statement's message reads "<statement> failed", which the expected errors match.
      return failing.contains(statement) ? TCannedReply::Failure(statement + QStringLiteral(" failed")) : TCannedReply::Executed();
    };
    QString error;
    try {
      RunInTransaction(runner, [&runner] {
        runner.SetText(QStringLiteral("W"));
        runner.ExecSQL();
      });
    } catch (const ESqlError& e) {
      error = e.Message();
    }
    EXPECT_EQ(runner.statements, c.sent);
    // endsWith, since text may come before the error; an empty expected error matches anything
    // here, so the next check pins emptiness.
    EXPECT_TRUE(error.endsWith(c.error)) << error.toStdString();
    EXPECT_EQ(error.isEmpty(), c.error.isEmpty());
    // The last row logged for this case, or empty when the log is hidden.
    const QString logged = Log().Visible() ? Log().Cell(1, Log().RowCount() - 1) : QString();
    // Only a failed rollback reaches the log; the caller still gets the work's error, as in the
    // SQLite case.
    EXPECT_EQ(logged.contains(QStringLiteral("ROLLBACK failed")), c.rollbackNoted) << logged.toStdString();
  }
}
} // namespace
