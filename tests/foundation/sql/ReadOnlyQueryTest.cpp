// SPDX-License-Identifier: GPL-3.0-or-later
// Statements from outside the user's typing: which ones may run, and the read-only session
// they run in on SQLite and MariaDB.
#include "SqlTestSupport.h"

#include "foundation/sql/QueryTimeLimit.h"
#include "foundation/sql/ReadOnlyQuery.h"
#include "foundation/sql/TRecordingSqlRunner.h"
#include "platform/Platform.h"
#include "platform/real/SystemClock.h"
#include "support/CaseName.h"
#include "foundation/sql/SqlErrors.h"
#include "support/TestEngine.h"

#include <functional>

namespace {
// allowed tells whether ReadOnlyRefusal must return an empty text for the statement on that
// engine.
struct RefusalCase {
  const char* engine;
  const char* statement;
  bool allowed;
};

class ReadOnlyRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// An empty refusal means the statement may run; the statement and the refusal are printed when a
// case fails.
TEST_P(ReadOnlyRefusalTest, AllowsOnlyOneQuery) {
  const RefusalCase& c = GetParam();
  const QString refusal = ReadOnlyRefusal(QString::fromUtf8(c.statement), TestEngine(c.engine));
  EXPECT_EQ(refusal.isEmpty(), c.allowed) << c.statement << " -> " << refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyRefusalTest,
    ::testing::Values(
        RefusalCase{"SQLITE", "SELECT * FROM t WHERE a = 1", true},
        RefusalCase{"SQLITE", "  /* why */ select * from t;  ", true},  // one trailing ";" is no batch
        RefusalCase{"MYSQL", "WITH x AS (SELECT 1) SELECT * FROM x", true},
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 'x; DROP TABLE t'", true},  // ";" inside a literal
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 'it''s; into'", true},      // doubled quote
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 'it\\'s; into'", false},  // reads otherwise under NO_BACKSLASH_ESCAPES
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a LIKE 'x\\_y\\\\'", true},  // a backslash before no quote reads alike
        RefusalCase{"SQLITE", "SELECT * FROM t WHERE a = 1; DROP TABLE t", false},
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 1; DELETE FROM t", false},
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 1--1; DROP TABLE t", false},  // "--" without a blank is no comment
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE 1 /*!50000 ; DROP TABLE t */", false},
        RefusalCase{"SQLITE", "DELETE FROM t", false},
        RefusalCase{"SQLITE", "", false},
        RefusalCase{"MYSQL", "SELECT * INTO OUTFILE '/tmp/x' FROM t", false},
        RefusalCase{"MSSQL", "SELECT * INTO copy FROM t", false},
        RefusalCase{"MSSQL", "SELECT * FROM t WHERE a = 1 DROP TABLE t", false},  // no ";" needed on MS SQL
        RefusalCase{"MSSQL", "SELECT * FROM [t] WHERE [drop] = 'exec'", true},
        RefusalCase{"SQLITE", "WITH x AS (SELECT 1) DELETE FROM t", false},  // a WITH that changes data
        RefusalCase{"MYSQL", "with x as (select 1) update t set a = 1", false},
        RefusalCase{"SQLITE", "SELECT last_update, \"delete\", 'insert' FROM t -- update", true},
        // Read by each engine's own rules: what hides in a comment or a literal for one
        // engine is code for another.
        RefusalCase{"MYSQL", "SELECT 1 --\t'\n, LOAD_FILE('/etc/hostname') AS f -- '", false},
        RefusalCase{"MYSQL", "SELECT 1 --\x01 '\n, LOAD_FILE('/etc/hostname') AS f -- '", false},
        RefusalCase{"MYSQL", "SELECT 1 # '\n, LOAD_FILE('/etc/hostname') -- '", false},
        RefusalCase{"MYSQL", "SELECT 1 /*M! , LOAD_FILE('/etc/hostname') */", false},
        RefusalCase{"MSSQL", "SELECT 1 /* /* */ ' */ DELETE FROM orders COMMIT -- '", false},
        RefusalCase{"MSSQL", "SELECT 1 /* /* */ */ FROM t", true},
        RefusalCase{"SQLITE", "SELECT 1 /* never closed", false},
        RefusalCase{"SQLITE", "SELECT 1 -- a\rDELETE FROM t", false},  // a lone carriage return
        RefusalCase{"SQLITE", "SELECT 1 -- a\r\nFROM t", true},
        RefusalCase{"MYSQL", "SELECT * FROM orders /* WHERE 1=1) AS t; DELETE FROM orders; -- */ WHERE id = 1", true},
        RefusalCase{"SQLITE", "SELECT * FROM t WHERE 1 = 1 COMMIT", false},
        RefusalCase{"MYSQL", "SELECT * FROM t WHERE a = 1 ROLLBACK", false},
        RefusalCase{"MYSQL", "SELECT 1 SET TRANSACTION READ WRITE", false},
        RefusalCase{"MYSQL", "SELECT * FROM t LIMIT 1 OUTFILE", false},
        RefusalCase{"IB", "SELECT q'{;DELETE}' FROM rdb$database", true},
        // PostgreSQL: dollar quotes and nested comments hide code; COPY and escapes do not pass.
        RefusalCase{"POSTGRES", "SELECT $$;DELETE FROM t$$, $x$ ' $x$ FROM t", true},
        RefusalCase{"POSTGRES", "SELECT $a$ x $b$; DELETE FROM t; $b$ y $a$", true},
        RefusalCase{"POSTGRES", "SELECT 1 /* /* */ ; DELETE FROM t */", true},
        RefusalCase{"POSTGRES", "SELECT 1 /* /* */ */; DELETE FROM t", false},
        RefusalCase{"POSTGRES", "SELECT $1 FROM t; DELETE FROM t", false},  // "$1" opens no quote
        RefusalCase{"POSTGRES", "SELECT E'it\\'s; into' FROM t", true},      // E'' reads the backslash
        RefusalCase{"POSTGRES", "SELECT 'a\\' FROM t", false},               // the server's setting decides
        RefusalCase{"POSTGRES", "COPY t TO '/tmp/x'", false},
        RefusalCase{"POSTGRES", "SELECT * FROM t; COPY t TO PROGRAM 'rm -rf /'", false},
        RefusalCase{"POSTGRES", "WITH x AS (SELECT 1) SELECT * FROM x, \"copy\"", true},
        RefusalCase{"POSTGRES", "SELECT U&\"\\0070g_sleep\"(30)", false}));

// refusedFunction is the name expected in the refusal, upper-cased; an empty text means the
// statement may run.
struct FunctionCase {
  const char* name;
  const char* engine;
  const char* statement;
  const char* refusedFunction;  // empty: the statement may run
};

class ReadOnlyFunctionTest : public ::testing::TestWithParam<FunctionCase> {};

// The refusal names the function in upper case whatever its spelling: "BenchMark" is reported as
// BENCHMARK.
TEST_P(ReadOnlyFunctionTest, RefusesFunctionsThatReachOutOrHoldTheServer) {
  const FunctionCase& c = GetParam();
  const QString refusal = ReadOnlyRefusal(QString::fromUtf8(c.statement), TestEngine(c.engine));
  const QString function = QString::fromUtf8(c.refusedFunction);
  if (function.isEmpty()) {
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
  } else {
    // The whole refusal text is pinned, not just the function name.
    EXPECT_EQ(refusal, QStringLiteral("The function %1 may not run here.").arg(function));
  }
}

// Only a whole word directly followed by "(" counts, even across blanks or a line break. sleeping,
// my_sleep, sleep_time and a column named sleep pass. A schema prefix and a PostgreSQL
// double-quoted name are still caught. An MS SQL bracketed name and names inside literals,
// comments or dollar quotes pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyFunctionTest,
    ::testing::Values(
        FunctionCase{"file read", "MYSQL", "SELECT LOAD_FILE('/etc/passwd')", "LOAD_FILE"},
        FunctionCase{"lower case with a blank", "MYSQL", "select sleep (5)", "SLEEP"},
        FunctionCase{"mixed case", "SQLITE", "SELECT a FROM t WHERE BenchMark(1000000, md5(a))", "BENCHMARK"},
        FunctionCase{"line break before the parenthesis", "MYSQL", "SELECT GET_LOCK\r\n('x', 10)", "GET_LOCK"},
        FunctionCase{"rowset on MS SQL", "MSSQL", "SELECT * FROM OPENROWSET('SQLNCLI', 'x', 'SELECT 1')", "OPENROWSET"},
        FunctionCase{"data source on MS SQL", "MSSQL", "SELECT * FROM opendatasource ('SQLNCLI', 'x').db.dbo.t", "OPENDATASOURCE"},
        FunctionCase{"linked server on SQLite", "SQLITE", "SELECT * FROM OpenQuery(srv, 'SELECT 1')", "OPENQUERY"},
        FunctionCase{"sleep on MS SQL", "MSSQL", "SELECT SLEEP(1)", "SLEEP"},
        FunctionCase{"inside a literal", "MYSQL", "SELECT 'sleep(1)', \"load_file(x)\"", ""},
        FunctionCase{"inside a comment", "MYSQL", "SELECT a FROM t -- sleep(1)\n /* benchmark(1, 1) */", ""},
        FunctionCase{"quoted name", "MSSQL", "SELECT [sleep] (1) FROM t", ""},
        FunctionCase{"longer word", "SQLITE", "SELECT sleeping(a), my_sleep(1), sleep_time FROM t", ""},
        FunctionCase{"column of that name", "SQLITE", "SELECT t.sleep FROM t ORDER BY sleep", ""},
        FunctionCase{"postgres file read", "POSTGRES", "SELECT pg_read_file('/etc/passwd')", "PG_READ_FILE"},
        FunctionCase{"postgres binary file read", "POSTGRES", "SELECT pg_catalog.pg_read_binary_file('x')", "PG_READ_BINARY_FILE"},
        FunctionCase{"postgres directory list", "POSTGRES", "SELECT * FROM PG_LS_DIR ('.')", "PG_LS_DIR"},
        FunctionCase{"postgres file status", "POSTGRES", "SELECT (pg_stat_file('x')).size", "PG_STAT_FILE"},
        FunctionCase{"postgres large object import", "POSTGRES", "SELECT lo_import('/etc/passwd')", "LO_IMPORT"},
        FunctionCase{"postgres large object export", "POSTGRES", "SELECT lo_export(1, '/tmp/x')", "LO_EXPORT"},
        FunctionCase{"postgres remote server", "POSTGRES", "SELECT * FROM dblink('host=x', 'SELECT 1') AS t(a int)", "DBLINK"},
        FunctionCase{"postgres remote change", "POSTGRES", "SELECT dblink_exec('host=x', 'DROP TABLE t')", "DBLINK_EXEC"},
        FunctionCase{"postgres sleep", "POSTGRES", "SELECT pg_sleep(30)", "PG_SLEEP"},
        FunctionCase{"postgres sleep for", "POSTGRES", "select pg_sleep_for('1 minute')", "PG_SLEEP_FOR"},
        FunctionCase{"postgres quoted function name", "POSTGRES", "SELECT \"pg_sleep\"(30)", "PG_SLEEP"},
        FunctionCase{"postgres query in text", "POSTGRES", "SELECT query_to_xml('SELECT pg_sleep(9)', true, true, '')", "QUERY_TO_XML"},
        FunctionCase{"postgres other session ended", "POSTGRES", "SELECT pg_terminate_backend(1)", "PG_TERMINATE_BACKEND"},
        FunctionCase{"postgres setting changed", "POSTGRES", "SELECT set_config('statement_timeout', '0', true)", "SET_CONFIG"},
        FunctionCase{"postgres lock held", "POSTGRES", "SELECT pg_advisory_lock(1)", "PG_ADVISORY_LOCK"},
        FunctionCase{"postgres sleep in a literal", "POSTGRES", "SELECT 'pg_sleep(1)', $$pg_read_file(x)$$", ""},
        FunctionCase{"postgres longer word", "POSTGRES", "SELECT my_pg_sleep(1), pg_sleeper FROM t", ""}),
    TCaseName());

// MariaDB's form takes seconds, so 30000 ms becomes 30 and 1500 ms becomes 1.5, and a limit of 0
// leaves the query unchanged. MS SQL and SQLite queries are not rewritten; MS SQL limits lock
// waits through LockTimeoutSql instead.
TEST(QueryTimeLimit, StatementFormsPerEngine) {
  EXPECT_EQ(TimeLimitedQuery(QStringLiteral("SELECT 1"), TEngine::MySql, 30000),
            QStringLiteral("SET STATEMENT max_statement_time=30 FOR SELECT 1"));
  EXPECT_EQ(TimeLimitedQuery(QStringLiteral("SELECT 1"), TEngine::MySql, 1500),
            QStringLiteral("SET STATEMENT max_statement_time=1.5 FOR SELECT 1"));
  EXPECT_EQ(TimeLimitedQuery(QStringLiteral("SELECT 1"), TEngine::MySql, 0), QStringLiteral("SELECT 1"));
  EXPECT_EQ(TimeLimitedQuery(QStringLiteral("SELECT 1"), TEngine::MsSql, 30000), QStringLiteral("SELECT 1"));
  EXPECT_EQ(TimeLimitedQuery(QStringLiteral("SELECT 1"), TEngine::Sqlite, 30000), QStringLiteral("SELECT 1"));
  EXPECT_EQ(LockTimeoutSql(TEngine::MsSql, 30000), QStringLiteral("SET LOCK_TIMEOUT 30000"));
  EXPECT_EQ(LockTimeoutSql(TEngine::MySql, 30000), QString());
  EXPECT_EQ(LockTimeoutEndSql(TEngine::MsSql), QStringLiteral("SET LOCK_TIMEOUT -1"));
  // PostgreSQL's limit lives in the read-only transaction and ends with it.
  EXPECT_EQ(TimeLimitedQuery(QStringLiteral("SELECT 1"), TEngine::Postgres, 30000), QStringLiteral("SELECT 1"));
  // On PostgreSQL a limit of 0 gives no statement, and none is needed to end the limit.
  EXPECT_EQ(LockTimeoutSql(TEngine::Postgres, 30000), QStringLiteral("SET LOCAL statement_timeout = 30000"));
  EXPECT_EQ(LockTimeoutSql(TEngine::Postgres, 0), QString());
  EXPECT_EQ(LockTimeoutEndSql(TEngine::Postgres), QString());
}

// The note is added only when the message reads as a stop by a limit or interruption. Here that is
// "interrupted", max_statement_time, a lock time-out or an ODBC cancel; other errors come back
// unchanged.
TEST(QueryTimeLimit, ErrorTextNamesTheLimitOnlyWhenItStoppedTheQuery) {
  EXPECT_EQ(TimeLimitedError(QStringLiteral("interrupted"), 30),
            QStringLiteral("interrupted\n\nThe query was stopped by its time limit of 30 s (setting QueryTimeLimit in "
                           "section [AI] of config.ini)."));
  EXPECT_TRUE(TimeLimitedError(QStringLiteral("Query execution was interrupted (max_statement_time exceeded)"), 5)
                  .contains(QStringLiteral("time limit of 5 s")));
  EXPECT_TRUE(TimeLimitedError(QStringLiteral("Lock request time out period exceeded."), 5)
                  .contains(QStringLiteral("time limit of 5 s")));
  EXPECT_TRUE(TimeLimitedError(QStringLiteral("[ODBC] Operation canceled"), 5).contains(QStringLiteral("time limit of 5 s")));
  EXPECT_EQ(TimeLimitedError(QStringLiteral("no such column: x"), 5), QStringLiteral("no such column: x"));
  // A statement the user stopped is not one the limit stopped.
  EXPECT_EQ(TimeLimitedError(QStringLiteral("Cancelled after 1.2 s"), 5), QStringLiteral("Cancelled after 1.2 s"));
}

// Every query sent while the limit object lives carries the prefix, including the count(*) wrapper
// that GetCount sends. After the scope ends, statements go bare and TimeLimitMs is back to 0.
TEST(QueryTimeLimit, MySqlQueriesGoWithTheLimitWrittenInWhileTheScopeLives) {
  TRecordingSqlRunner runner(TEngine::MySql);
  {
    const TQueryTimeLimit limit(runner, 30000);
    // Two result sets are queued: the first for the query itself, the second, a single row of 0,
    // for the count that GetCount sends.
    runner.QueueRows({QStringLiteral("a")}, {});
    runner.QueueRows({QStringLiteral("count(*)")}, {{QStringLiteral("0")}});
    runner.SetText(QStringLiteral("SELECT * FROM t"));
    runner.Open();
    EXPECT_EQ(runner.GetCount(), 0);
  }
  runner.SetText(QStringLiteral("SELECT 2"));
  runner.Open();
  EXPECT_EQ(runner.statements,
            (QStringList{QStringLiteral("SET STATEMENT max_statement_time=30 FOR SELECT * FROM t"),
                         QStringLiteral("SET STATEMENT max_statement_time=30 FOR SELECT count(*) FROM (SELECT * FROM t) as t"),
                         QStringLiteral("SELECT 2")}));
  EXPECT_EQ(runner.TimeLimitMs(), 0);
}

// With a limit, SET LOCK_TIMEOUT follows BEGIN TRANSACTION and is reset to -1 after the rollback.
// Without a limit, only the transaction statements are sent.
TEST(QueryTimeLimit, MsSqlSessionWaitsForLocksOnlyAsLongAsTheLimitInsideTheScope) {
  TRecordingSqlRunner control(TEngine::MsSql);
  { const TReadOnlyScope scope(control, 30000); }
  { const TReadOnlyScope scope(control); }
  EXPECT_EQ(control.statements,
            (QStringList{QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET LOCK_TIMEOUT 30000"),
                         QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("SET LOCK_TIMEOUT -1"),
                         QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("ROLLBACK TRANSACTION")}));
}

// MySQL and PostgreSQL open a read-only transaction and end it by rollback, and SQLite switches
// query_only on and off. MS SQL opens an ordinary transaction that ends by rollback, so any change
// inside it is undone.
TEST(ReadOnlyScope, SessionStatementsPerEngine) {
  EXPECT_EQ(TReadOnlyScope::BeginSql(TEngine::MySql), QStringLiteral("START TRANSACTION READ ONLY"));
  EXPECT_EQ(TReadOnlyScope::EndSql(TEngine::MySql), QStringLiteral("ROLLBACK"));
  EXPECT_EQ(TReadOnlyScope::BeginSql(TEngine::Sqlite), QStringLiteral("PRAGMA query_only = ON"));
  EXPECT_EQ(TReadOnlyScope::EndSql(TEngine::Sqlite), QStringLiteral("PRAGMA query_only = OFF"));
  EXPECT_EQ(TReadOnlyScope::BeginSql(TEngine::MsSql), QStringLiteral("BEGIN TRANSACTION"));
  EXPECT_EQ(TReadOnlyScope::EndSql(TEngine::MsSql), QStringLiteral("ROLLBACK TRANSACTION"));
  EXPECT_EQ(TReadOnlyScope::BeginSql(TEngine::Postgres), QStringLiteral("START TRANSACTION READ ONLY"));
  EXPECT_EQ(TReadOnlyScope::EndSql(TEngine::Postgres), QStringLiteral("ROLLBACK"));
}

// Inside the scope a change fails and a query runs; afterwards changes work again.
void CheckScope(TDbConnection& connection, TSql& runner, const std::function<QString(const QString&)>& scalar) {
  // The scope runs its statements through a second TSql on the same connection, so runner's text
  // and result are left alone.
  TSql control(connection);
  {
    TReadOnlyScope scope(control);
    runner.SetText(QStringLiteral("INSERT INTO t VALUES (2)"));
    // The insert must fail inside the scope, and the count of 1 shows that nothing was added.
    EXPECT_THROW(runner.ExecSQL(), ESqlError);
    runner.SetText(QStringLiteral("SELECT count(*) FROM t"));
    runner.Open();
    EXPECT_EQ(runner.Fields(0).AsInteger(), 1);
  }
  // After the scope ends, changes work again: one new row makes the count 2.
  runner.SetText(QStringLiteral("INSERT INTO t VALUES (3)"));
  runner.ExecSQL();
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("2"));
}

TEST_F(TSqliteTest, ReadOnlyScopeBlocksChanges) {
  Exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
  Exec(QStringLiteral("INSERT INTO t VALUES (1)"));
  CheckScope(connection_, runner_, [this](const QString& s) { return Scalar(s); });
}

// A query that counts far more rows than it could in the time.
const QString kLongCount = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500000000) SELECT count(*) FROM n");

// A real clock replaces any scripted one, so the 200 ms limit passes in real time.
TEST_F(TSqliteTest, TimeLimitInterruptsALongQueryAndIsRemovedAfterwards) {
  Platform().setClock(std::make_unique<TSystemClock>());
  {
    // The 500000000-step count cannot finish within 200 ms, so an interruption error is expected.
    const TQueryTimeLimit limit(runner_, 200);
    runner_.SetText(kLongCount);
    try {
      runner_.Open();
      ADD_FAILURE() << "the query ran to its end";
    } catch (const ESqlError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("interrupted"))) << e.Message().toStdString();
    }
  }
  // A 300000-row count run after the scope must finish, which shows the limit was removed with it.
  runner_.SetText(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) SELECT count(*) FROM n"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 300000);
}

TEST_F(TMariaDbTest, TimeLimitStopsALongQuery) {
  KESTREL_CONNECT_MARIADB();
  // The session's recursion cap is raised to its largest value, so the time limit, not the
  // recursion cap, stops the count.
  Exec(QStringLiteral("SET SESSION max_recursive_iterations = 4294967295"));
  const TQueryTimeLimit limit(runner_, 500);
  runner_.SetText(kLongCount);
  try {
    runner_.Open();
    ADD_FAILURE() << "the query ran to its end";
  } catch (const ESqlError& e) {
    // MariaDB's error names max_statement_time, the setting behind its form of the limit.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("max_statement_time"))) << e.Message().toStdString();
  }
  runner_.SetText(QStringLiteral("SELECT 7"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 7);
}

TEST_F(TMariaDbTest, ReadOnlyScopeBlocksChanges) {
  KESTREL_CONNECT_MARIADB();
  Exec(QStringLiteral("CREATE TABLE t (a INT) ENGINE=InnoDB"));
  Exec(QStringLiteral("INSERT INTO t VALUES (1)"));
  CheckScope(connection_, runner_, [this](const QString& s) { return Scalar(s); });
}
} // namespace

namespace {
// MySQL servers get an optimizer hint in milliseconds placed after the main query's SELECT. It is
// not placed after the SELECT in a WITH clause or one inside a literal.
TEST(QueryTimeLimit, MySqlServersGetTheHintAfterTheStatementsOwnSelect) {
  const QString mySql = QStringLiteral("8.0.36");
  EXPECT_EQ(TimeLimitedQuery(QStringLiteral("SELECT * FROM t"), TEngine::MySql, 30000, mySql),
            QStringLiteral("SELECT /*+ MAX_EXECUTION_TIME(30000) */ * FROM t"));
  EXPECT_EQ(TimeLimitedQuery(QStringLiteral("WITH x AS (SELECT 1) select * FROM x"), TEngine::MySql, 1500, mySql),
            QStringLiteral("WITH x AS (SELECT 1) select /*+ MAX_EXECUTION_TIME(1500) */ * FROM x"));
  EXPECT_EQ(TimeLimitedQuery(QStringLiteral("SELECT 'SELECT'"), TEngine::MySql, 10, mySql),
            QStringLiteral("SELECT /*+ MAX_EXECUTION_TIME(10) */ 'SELECT'"));
  // MariaDB, also behind a replication prefix, and a server not yet asked keep MariaDB's form.
  for (const QString& version : {QStringLiteral("10.11.6-MariaDB-0+deb12u1"), QStringLiteral("5.5.5-10.6.12-MariaDB"), QString()})
    EXPECT_EQ(TimeLimitedQuery(QStringLiteral("SELECT 1"), TEngine::MySql, 30000, version),
              QStringLiteral("SET STATEMENT max_statement_time=30 FOR SELECT 1"));
}

// The runner picks the form from its serverVersion: 8.4.0 gets the MAX_EXECUTION_TIME hint.
TEST(QueryTimeLimit, TheRunnerSendsTheFormOfItsServer) {
  TRecordingSqlRunner runner(TEngine::MySql);
  runner.serverVersion = QStringLiteral("8.4.0");
  const TQueryTimeLimit limit(runner, 2000);
  runner.QueueRows({QStringLiteral("a")}, {});
  runner.SetText(QStringLiteral("SELECT a FROM t"));
  runner.Open();
  EXPECT_EQ(runner.statements, QStringList{QStringLiteral("SELECT /*+ MAX_EXECUTION_TIME(2000) */ a FROM t")});
}

// With the check passed by, the engine itself still takes one read-only query only.
void CheckOneQueryOnly(TDbConnection& connection, TSql& runner, const std::function<QString(const QString&)>& scalar) {
  // Inside the scope, SingleReadOnlyQuery is on. A batch is refused, while one query with a
  // trailing ";" and comment still runs.
  TSql control(connection);
  {
    TReadOnlyScope scope(control);
    EXPECT_TRUE(runner.SingleReadOnlyQuery());
    runner.SetText(QStringLiteral("SELECT 1; DELETE FROM t"));
    EXPECT_THROW(runner.Open(), ESqlError);
    runner.SetText(QStringLiteral("SELECT count(*) FROM t;  -- done"));
    runner.Open();
    EXPECT_EQ(runner.Fields(0).AsInteger(), 1);
  }
  // After the scope the flag is off, and the table still holds only its first row.
  EXPECT_FALSE(runner.SingleReadOnlyQuery());
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("1"));
  // Outside the session a batch runs whole again.
  runner.SetText(QStringLiteral("INSERT INTO t VALUES (5); INSERT INTO t VALUES (6)"));
  // Both inserts of the batch run, so the count goes from 1 to 3.
  runner.ExecSQL();
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("3"));
}

TEST_F(TSqliteTest, ReadOnlySessionRunsOneReadingStatementOnly) {
  Exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
  Exec(QStringLiteral("INSERT INTO t VALUES (1)"));
  CheckOneQueryOnly(connection_, runner_, [this](const QString& s) { return Scalar(s); });
  TSql control(connection_);
  const TReadOnlyScope scope(control);
  // The temporary table is refused before it runs, and the message says the statement writes.
  runner_.SetText(QStringLiteral("CREATE TEMP TABLE x (a)"));  // refused before it runs
  try {
    runner_.ExecSQL();
    ADD_FAILURE() << "a writing statement ran";
  } catch (const ESqlError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("writes"))) << e.Message().toStdString();
  }
}

// PostgreSQL ends a transaction's work at its first failure: inside the session the query
// runs first, then the change and the batch are refused, each in a session of its own.
TEST_F(TPostgresTest, ReadOnlySessionBlocksChangesAndSecondStatements) {
  KESTREL_CONNECT_POSTGRES();
  Exec(QStringLiteral("CREATE TABLE t (a INT)"));
  Exec(QStringLiteral("INSERT INTO t VALUES (1)"));
  TSql control(connection_);
  // Each refused statement gets a scope of its own. The count query runs before the failure, while
  // the transaction still accepts work.
  for (const QString& refused : {QStringLiteral("INSERT INTO t VALUES (2)"), QStringLiteral("SELECT 1; DELETE FROM t")}) {
    SCOPED_TRACE(refused.toStdString());
    TReadOnlyScope scope(control);
    EXPECT_TRUE(runner_.SingleReadOnlyQuery());
    runner_.SetText(QStringLiteral("SELECT count(*) FROM t;  -- done"));
    runner_.Open();
    EXPECT_EQ(runner_.Fields(0).AsInteger(), 1);
    runner_.SetText(refused);
    EXPECT_THROW(runner_.ExecSQL(), ESqlError);
  }
  EXPECT_FALSE(runner_.SingleReadOnlyQuery());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("1"));
  // Outside the session a batch runs whole again.
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (5); INSERT INTO t VALUES (6)"));
  runner_.ExecSQL();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("3"));
}

TEST_F(TPostgresTest, TimeLimitOfTheSessionStopsALongQueryAndEndsWithIt) {
  KESTREL_CONNECT_POSTGRES();
  TSql control(connection_);
  {
    // The session's limit of 300 ms applies to every query inside the scope.
    const TReadOnlyScope scope(control, 300);
    runner_.SetText(QStringLiteral("SELECT count(*) FROM generate_series(1, 2000000000)"));
    try {
      runner_.Open();
      ADD_FAILURE() << "the query ran to its end";
    } catch (const ESqlError& e) {
      // Passing the message through TimeLimitedError checks that PostgreSQL's time-out reads as a
      // stop by the limit.
      EXPECT_TRUE(TimeLimitedError(e.Message(), 1).contains(QStringLiteral("time limit of 1 s"))) << e.Message().toStdString();
    }
  }
  // statement_timeout is back to 0 because the limit was set with SET LOCAL and ended with the
  // transaction.
  EXPECT_EQ(Scalar(QStringLiteral("SHOW statement_timeout")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM generate_series(1, 1000)")), QStringLiteral("1000"));
}

// Beginning the scope inside a transaction the user opened is expected to throw
// OpenTransactionRefusal and leave that transaction alone.
TEST_F(TPostgresTest, AnOpenTransactionIsNeverEndedByTheReadOnlySession) {
  KESTREL_CONNECT_POSTGRES();
  Exec(QStringLiteral("CREATE TABLE t (a INT)"));
  runner_.SetText(QStringLiteral("START TRANSACTION"));
  runner_.ExecSQL();
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (1)"));
  runner_.ExecSQL();
  TSql control(connection_);
  try {
    const TReadOnlyScope scope(control);
    ADD_FAILURE() << "the session began inside the open transaction";
  } catch (const ESqlError& e) {
    EXPECT_EQ(e.Message(), TReadOnlyScope::OpenTransactionRefusal());
  }
  // The uncommitted insert survived the refused scope; committing it gives a count of 1.
  runner_.SetText(QStringLiteral("COMMIT"));
  runner_.ExecSQL();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("1"));
}

TEST_F(TMariaDbTest, ReadOnlySessionTakesNoSecondStatement) {
  KESTREL_CONNECT_MARIADB();
  // On this table only the one-query check can keep the DELETE of the batch from taking effect.
  Exec(QStringLiteral("CREATE TABLE t (a INT) ENGINE=MyISAM"));  // no transaction would undo a change
  Exec(QStringLiteral("INSERT INTO t VALUES (1)"));
  CheckOneQueryOnly(connection_, runner_, [this](const QString& s) { return Scalar(s); });
}
} // namespace
