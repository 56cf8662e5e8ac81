// Statements from outside the user's typing: which ones may run, and the read-only session
// they run in on SQLite and MariaDB.
#include "SqlTestSupport.h"

#include "foundation/sql/ReadOnlyQuery.h"
#include "foundation/sql/SqlErrors.h"

#include <functional>

namespace {
struct RefusalCase {
  const char* engine;
  const char* statement;
  bool allowed;
};

class ReadOnlyRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReadOnlyRefusalTest, AllowsOnlyOneQuery) {
  const RefusalCase& c = GetParam();
  const QString refusal = ReadOnlyRefusal(QString::fromUtf8(c.statement), QString::fromUtf8(c.engine));
  EXPECT_EQ(refusal.isEmpty(), c.allowed) << c.statement << " -> " << refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyRefusalTest,
    ::testing::Values(
        RefusalCase{"SQLITE", "SELECT * FROM t WHERE a = 1", true},
        RefusalCase{"SQLITE", "  /* why */ select * from t;  ", true},  // one trailing ";" is no batch
        RefusalCase{"MYSQL", "WITH x AS (SELECT 1) SELECT * FROM x", true},
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 'x; DROP TABLE t'", true},  // ";" inside a literal
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 'it\\'s; into'", true},   // backslash-escaped quote
        RefusalCase{"SQLITE", "SELECT * FROM t WHERE a = 1; DROP TABLE t", false},
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 1; DELETE FROM t", false},
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 1--1; DROP TABLE t", false},  // "--" without a blank is no comment
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE 1 /*!50000 ; DROP TABLE t */", false},
        RefusalCase{"SQLITE", "DELETE FROM t", false},
        RefusalCase{"SQLITE", "", false},
        RefusalCase{"MYSQL", "SELECT * INTO OUTFILE '/tmp/x' FROM t", false},
        RefusalCase{"MSSQL", "SELECT * INTO copy FROM t", false},
        RefusalCase{"MSSQL", "SELECT * FROM t WHERE a = 1 DROP TABLE t", false},  // no ";" needed on MS SQL
        RefusalCase{"MSSQL", "SELECT * FROM [t] WHERE [drop] = 'exec'", true}));

TEST(ReadOnlyScope, SessionStatementsPerEngine) {
  EXPECT_EQ(TReadOnlyScope::BeginSql(QStringLiteral("MYSQL")), QStringLiteral("START TRANSACTION READ ONLY"));
  EXPECT_EQ(TReadOnlyScope::EndSql(QStringLiteral("MYSQL")), QStringLiteral("ROLLBACK"));
  EXPECT_EQ(TReadOnlyScope::BeginSql(QStringLiteral("SQLITE")), QStringLiteral("PRAGMA query_only = ON"));
  EXPECT_EQ(TReadOnlyScope::EndSql(QStringLiteral("SQLITE")), QStringLiteral("PRAGMA query_only = OFF"));
  EXPECT_EQ(TReadOnlyScope::BeginSql(QStringLiteral("MSSQL")), QStringLiteral("BEGIN TRANSACTION"));
  EXPECT_EQ(TReadOnlyScope::EndSql(QStringLiteral("MSSQL")), QStringLiteral("ROLLBACK TRANSACTION"));
}

// Inside the scope a change fails and a query runs; afterwards changes work again.
void CheckScope(TDbConnection& connection, TSql& runner, const std::function<QString(const QString&)>& scalar) {
  TSql control(connection);
  {
    TReadOnlyScope scope(control);
    runner.SetText(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_THROW(runner.ExecSQL(), ESqlError);
    runner.SetText(QStringLiteral("SELECT count(*) FROM t"));
    runner.Open();
    EXPECT_EQ(runner.Fields(0).AsInteger(), 1);
  }
  runner.SetText(QStringLiteral("INSERT INTO t VALUES (3)"));
  runner.ExecSQL();
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("2"));
}

TEST_F(TSqliteTest, ReadOnlyScopeBlocksChanges) {
  Exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
  Exec(QStringLiteral("INSERT INTO t VALUES (1)"));
  CheckScope(connection_, runner_, [this](const QString& s) { return Scalar(s); });
}

TEST_F(TMariaDbTest, ReadOnlyScopeBlocksChanges) {
  KESTREL_CONNECT_MARIADB();
  Exec(QStringLiteral("CREATE TABLE t (a INT) ENGINE=InnoDB"));
  Exec(QStringLiteral("INSERT INTO t VALUES (1)"));
  CheckScope(connection_, runner_, [this](const QString& s) { return Scalar(s); });
}
} // namespace
