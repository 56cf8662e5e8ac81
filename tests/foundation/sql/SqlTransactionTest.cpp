#include "foundation/sql/SqlTransaction.h"

#include <gtest/gtest.h>

namespace {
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
    const QString engine = QString::fromLatin1(c.engine);
    EXPECT_EQ(SqlBeginTransaction(engine), QString::fromLatin1(c.begin)) << c.engine;
    EXPECT_EQ(SqlCommit(engine), QString::fromLatin1(c.commit)) << c.engine;
    EXPECT_EQ(SqlRollback(engine), QString::fromLatin1(c.rollback)) << c.engine;
  }
}
} // namespace
