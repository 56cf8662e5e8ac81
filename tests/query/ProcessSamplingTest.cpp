// SPDX-License-Identifier: GPL-3.0-or-later
// The statement sampler's steps: the statements sent to MS SQL and MySQL, their rows as
// processes, the grids of the display step and of "Analyze query", the "All databases"
// rotation over a connection list, and a real MariaDB server running two slow statements.
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/connlist/ConnectionListFixture.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/TRecordingSqlRunner.h"
#include "foundation/sql/TSql.h"
#include "query/ProcessGrids.h"
#include "query/ProcessSampling.h"
#include "query/TprocessList.h"
#include "query/TprocessSqlList.h"
#include "support/MariaDbClientTools.h"
#include "support/WaitUntil.h"

#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {
// These column names are given in the order of the select list of the MS SQL request statement
// checked below.
const QStringList kMsSqlColumns{"transaction_id", "text", "session_id", "status", "command", "cpu_time", "total_elapsed_time"};
// The columns of SHOW FULL PROCESSLIST, in the order its rows are queued.
const QStringList kProcessListColumns{"Id", "User", "Host", "db", "Command", "Time", "State", "Info", "Progress"};
} // namespace

// The statement is compared exactly, including its run of blanks and trailing tab. Columns map as
// follows: transaction_id to id, session_id to User, text to Info, command to Command,
// total_elapsed_time to Time. DbName takes the passed name. An MS SQL id gets no server suffix.
TEST(ProcessSampling, MsSqlSendsTheRequestsStatementAndTakesItsRows) {
  TRecordingSqlRunner runner(TEngine::MsSql);
  runner.QueueRows(kMsSqlColumns, {{"101", "SELECT * FROM t WHERE a = 1", "55", "running", "SELECT", "3", "0"},
                                   {"102", "UPDATE u SET b = 2", "56", "suspended", "UPDATE", "1", "2500"}});
  TprocessList processes;
  SampleProcesses(runner, TEngine::MsSql, QStringLiteral("prod"), 3, processes);
  ASSERT_EQ(runner.statements.size(), 1);
  EXPECT_EQ(runner.statements[0],
            QStringLiteral("SELECT req.transaction_id, sqltext.text, req.session_id, req.status, req.command, req.cpu_time, "
                           "req.total_elapsed_time FROM sys.dm_exec_requests req CROSS APPLY sys.dm_exec_sql_text(sql_handle) "
                           "AS sqltext         WHERE NOT req.status IN ('background', 'sleeping');\t"));
  ASSERT_EQ(processes.Count(), 2);
  EXPECT_EQ(processes[0].id, QStringLiteral("101"));
  EXPECT_EQ(processes[0].User, QStringLiteral("55"));
  EXPECT_EQ(processes[0].Info, QStringLiteral("SELECT * FROM t WHERE a = 1"));
  EXPECT_EQ(processes[0].Command, QStringLiteral("SELECT"));
  EXPECT_EQ(processes[0].Time, QStringLiteral("1"));  // an elapsed time of 0 shows as 1
  EXPECT_EQ(processes[0].DbName, QStringLiteral("prod"));
  EXPECT_EQ(processes[1].Time, QStringLiteral("2500"));
}

// The same three rows are queued once for each call. The row whose Info is SHOW FULL PROCESSLIST
// is dropped, so each call adds two processes. Ids get "_" plus the server number (5_2, 7_2, then
// 5_4, 7_4), so equal ids from two servers stay four separate processes instead of merging.
TEST(ProcessSampling, MySqlLeavesOutItsOwnStatementAndKeepsServersApart) {
  TRecordingSqlRunner runner(TEngine::MySql);
  const QList<QStringList> rows{{"5", "app", "10.0.0.2:4000", "shop", "Query", "0", "Sending data", "SELECT * FROM orders", "0.000"},
                                {"6", "me", "localhost", "shop", "Query", "0", "starting", "SHOW FULL PROCESSLIST", "0.000"},
                                {"7", "app", "10.0.0.3:4001", "shop", "Sleep", "12", "", nullV, "0.000"}};
  runner.QueueRows(kProcessListColumns, rows);
  runner.QueueRows(kProcessListColumns, rows);
  TprocessList processes;
  SampleProcesses(runner, TEngine::MySql, QStringLiteral("shop on a"), 2, processes);
  SampleProcesses(runner, TEngine::MySql, QStringLiteral("shop on b"), 4, processes);  // the same ids on another server
  EXPECT_EQ(runner.statements, QStringList({"SHOW FULL PROCESSLIST", "SHOW FULL PROCESSLIST"}));
  ASSERT_EQ(processes.Count(), 4);
  EXPECT_EQ(processes[0].id, QStringLiteral("5_2"));
  EXPECT_EQ(processes[0].User, QStringLiteral("app"));
  EXPECT_EQ(processes[0].Host, QStringLiteral("10.0.0.2:4000"));
  EXPECT_EQ(processes[0].Command, QStringLiteral("Query"));
  EXPECT_EQ(processes[0].State, QStringLiteral("Sending data"));
  EXPECT_EQ(processes[0].Time, QStringLiteral("1"));
  // Row 6 was skipped, so the idle connection 7 is the second process. Its null Info reads back as
  // an empty string.
  EXPECT_EQ(processes[1].id, QStringLiteral("7_2"));
  EXPECT_EQ(processes[1].Info, QString());  // an idle connection has no statement
  EXPECT_EQ(processes[1].Time, QStringLiteral("12"));
  EXPECT_EQ(processes[2].id, QStringLiteral("5_4"));
  EXPECT_EQ(processes[2].DbName, QStringLiteral("shop on b"));
}

// Three samples of one id merge into a single process with a count of 3. The first sample has no
// Info. The second supplies Info and Command. The third's "DELETE FROM log" does not replace them,
// so the first statement seen is the one kept.
TEST(ProcessSampling, AConnectionFirstSeenIdleTakesItsFirstStatement) {
  TprocessList processes;
  auto idle = std::make_unique<TProcess>();
  idle->id = QStringLiteral("9_1");
  idle->Command = QStringLiteral("Sleep");
  processes.AddProcess(std::move(idle));
  auto busy = std::make_unique<TProcess>();
  busy->id = QStringLiteral("9_1");
  busy->Command = QStringLiteral("Query");
  busy->Info = QStringLiteral("SELECT * FROM orders WHERE id = 1");
  processes.AddProcess(std::move(busy));
  auto later = std::make_unique<TProcess>();
  later->id = QStringLiteral("9_1");
  later->Info = QStringLiteral("DELETE FROM log");
  processes.AddProcess(std::move(later));
  ASSERT_EQ(processes.Count(), 1);
  EXPECT_EQ(processes[0].count, 3);
  EXPECT_EQ(processes[0].Info, QStringLiteral("SELECT * FROM orders WHERE id = 1"));
  EXPECT_EQ(processes[0].Command, QStringLiteral("Query"));
}

// The queued error surfaces as ESqlError from SampleProcesses, and the list stays empty.
TEST(ProcessSampling, AFailingStatementReachesTheCaller) {
  TRecordingSqlRunner runner(TEngine::MsSql);
  runner.QueueError(QStringLiteral("VIEW SERVER STATE permission was denied"));
  TprocessList processes;
  EXPECT_THROW(SampleProcesses(runner, TEngine::MsSql, QStringLiteral("prod"), 1, processes), ESqlError);
  EXPECT_EQ(processes.Count(), 0);
}

// The two samples of 2_1 merge with Time 4, the longer of 3 and 4. Row 1 of qaGrid shows column 4
// as Info, 5 as Time, 10 as sample count, 11 as tables and 12 as shape. qaSql has a header and
// then one row per shape, largest summed time first: the orders shape sums 2 from 1_1 and 4 from
// 2_1 to give 6, below DELETE's 9.
TEST(ProcessGrids, DisplayStepAndVariants) {
  TprocessList processes;
  const auto add = [&](const char* id, const char* time, const char* info) {
    auto p = std::make_unique<TProcess>();
    p->id = QString::fromLatin1(id);
    p->Time = QString::fromLatin1(time);
    p->Info = QString::fromLatin1(info);
    p->DbName = QStringLiteral("shop");
    processes.AddProcess(std::move(p));
  };
  add("1_1", "2", "SELECT * FROM orders WHERE id = 15");
  add("2_1", "3", "SELECT * FROM orders WHERE id = 7");
  add("2_1", "4", "SELECT * FROM orders WHERE id = 7");
  add("3_1", "9", "DELETE FROM log");
  TStringGrid qaGrid;
  TStringGrid qaSql;
  TprocessSqlList groups;
  ShowProcesses(processes, groups, qaGrid, qaSql);
  ASSERT_EQ(qaGrid.ColCount(), kQaGridColumns);
  ASSERT_EQ(qaGrid.RowCount(), 4);
  EXPECT_EQ(qaGrid.Row(1), QStringList({"2_1", "shop", "", "", "SELECT * FROM orders WHERE id = 7", "4", "", "", "", "", "2",
                                        "orders", "SELECT * FROM orders WHERE id = "}));  // most samples first
  ASSERT_EQ(qaSql.RowCount(), 3);
  EXPECT_EQ(qaSql.Row(0), QStringList({"Time", "Query (example from group quries with parameters)"}));
  EXPECT_EQ(qaSql.Row(1), QStringList({"9", "DELETE FROM log"}));
  EXPECT_EQ(qaSql.Row(2), QStringList({"6", "SELECT * FROM orders WHERE id = 7"}));

  TStringGrid variants;
  // Since 2 variants come back, groups[1] is the orders shape. The header row holds "id" and then
  // one column per process of that shape, in qaGrid order. An unknown shape fills no column and
  // leaves only the header row.
  EXPECT_EQ(FillVariants(qaGrid, groups[1].sql, variants), 2);
  EXPECT_EQ(variants.ColCount(), kVariantColumns);
  EXPECT_EQ(variants.FixedRows(), 1);
  EXPECT_EQ(variants.Cell(0, 0), QStringLiteral("id"));
  EXPECT_EQ(QStringList({variants.Cell(0, 1), variants.Cell(0, 2)}), QStringList({"2_1", "1_1"}));
  EXPECT_EQ(FillVariants(qaGrid, QStringLiteral("no such shape"), variants), 0);
  EXPECT_EQ(variants.RowCount(), 1);

  processes.Clear();
  // An empty process list leaves only the header row in each grid.
  ShowProcesses(processes, groups, qaGrid, qaSql);
  EXPECT_EQ(qaGrid.RowCount(), 1);
  EXPECT_EQ(qaSql.RowCount(), 1);
}

using ProcessSamplingRotation = TConnectionListTest;

// Grid rows start at 1 after the header, and column 1 holds the name. "off" is inactive, and
// "lite" (SQLite) and "bird" (IB) are skipped although active. Starting from m1 at row 1, the
// steps go to rows 3 and 6, wrap to 1, then 3 and 6 again.
TEST_F(ProcessSamplingRotation, VisitsActiveServersInGridOrderAndWraps) {
  Load({{"m1", kA},
        {"off", "{DDDDDDDD-0000-0000-0000-000000000004}", 0},
        {"m2", kB},
        {"lite", "{EEEEEEEE-0000-0000-0000-000000000005}", 1, "/tmp/x.db", "SQLite"},
        {"bird", "{FFFFFFFF-0000-0000-0000-000000000006}", 1, "localhost", "IB"},
        {"m3", kC}});
  ASSERT_EQ(GridNames(), QStringList({"m1", "off", "m2", "lite", "bird", "m3"}));
  int row = 1;
  QStringList visited;
  for (int step = 0; step < 5; ++step) {
    row = NextSampledRow(*list, row);
    visited << list->Grid().Cell(1, row);
  }
  EXPECT_EQ(visited, QStringList({"m2", "m3", "m1", "m2", "m3"}));
}

// m1 is inactive and lite is SQLite, so m2 at row 3 is the only row that can be sampled. Asked
// from row 3, the rotation returns row 3 itself.
TEST_F(ProcessSamplingRotation, OneActiveServerStays) {
  Load({{"m1", kA, 0}, {"lite", kB, 1, "/tmp/x.db", "SQLite"}, {"m2", kC}});
  EXPECT_EQ(NextSampledRow(*list, 3), 3);
  EXPECT_EQ(NextSampledRow(*list, 2), 3);  // from a row that cannot be sampled, on to the one that can
}

using ProcessSamplingMariaDb = TLiveConnectionTest;

// Two clients on separate threads each hold a two-second statement on orders. The sampler polls
// until both show up with more than one sample. ShowProcesses must then leave out its own SHOW
// statement, list each statement with the table orders, and put both into one shape group.
TEST_F(ProcessSamplingMariaDb, TwoSlowStatementsAreListedAndGrouped) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE orders (id INT PRIMARY KEY, name VARCHAR(10))"));
  RunOrFail(db, QStringLiteral("INSERT INTO orders VALUES (7, 'yy'), (15, 'x')"));
  const auto client = [&](const char* statement) {
    // The futures are declared after server and fresh, and a std::async future waits in its
    // destructor. So even an early return from an ASSERT waits for both clients before the
    // referenced objects go away.
    return std::async(std::launch::async, [&server, &fresh, statement] {
      return RunMariaDbTool(server, QStringLiteral("mariadb"), {fresh.name, QStringLiteral("-e"), QString::fromLatin1(statement)});
    });
  };
  auto first = client("SELECT SLEEP(2) FROM orders WHERE id = 15 AND name = 'x'");
  auto second = client("SELECT SLEEP(2) FROM orders WHERE id = 7 AND name = 'yy'");
  TprocessList processes;
  // The server lists every connection, those of tests running beside this one too: only
  // this test's two statements are counted.
  const auto ours = [](const QString& info) { return info.contains(QLatin1String("SLEEP(2) FROM orders WHERE id =")); };
  const auto sleepers = [&] {
    int seen = 0;
    // A count above 1 means the statement was sampled at least twice, which the count check in the
    // grid below relies on.
    for (int i = 0; i < processes.Count(); ++i) seen += ours(processes[i].Info) && processes[i].count > 1;
    return seen;
  };
  const bool seen = WaitUntil([&] {
    SampleProcesses(sql, TEngine::MySql, db.name, 1, processes);
    return sleepers() == 2;
  });
  // On a timeout, the server's own process list and the first client's result are printed, to show
  // whether the statements ran at all.
  if (!seen) {
    TStringGrid dump;
    LoadDataGrid(db, QStringLiteral("SHOW FULL PROCESSLIST"), dump);
    for (int r = 0; r < dump.RowCount(); ++r) ADD_FAILURE() << dump.Row(r).join(QStringLiteral(" | ")).toStdString();
    const TToolRun run = first.get();
    ADD_FAILURE() << run.ok << run.errorText.toStdString() << run.output.toStdString();
  }
  if (!seen)
    for (int i = 0; i < processes.Count(); ++i)
      ADD_FAILURE() << processes[i].id.toStdString() << " " << processes[i].Info.toStdString() << " " << processes[i].count;
  ASSERT_TRUE(seen);
  EXPECT_TRUE(first.get().ok);
  EXPECT_TRUE(second.get().ok);

  TStringGrid qaGrid;
  TStringGrid qaSql;
  TprocessSqlList groups;
  ShowProcesses(processes, groups, qaGrid, qaSql);
  int orders = 0;
  // Row 0 is the header. Column 4 is Info, 5 is Time, 10 is the sample count and 11 is the tables.
  for (int r = 1; r < qaGrid.RowCount(); ++r) {
    EXPECT_NE(qaGrid.Cell(4, r), QStringLiteral("SHOW FULL PROCESSLIST"));
    if (!ours(qaGrid.Cell(4, r))) continue;
    EXPECT_EQ(qaGrid.Cell(11, r), QStringLiteral("orders"));
    ++orders;
    EXPECT_GT(qaGrid.Cell(10, r).toInt(), 1);
    EXPECT_GE(qaGrid.Cell(5, r).toInt(), 1);
  }
  EXPECT_EQ(orders, 2);
  int group = -1;
  for (int g = 0; g < groups.Count(); ++g)
    if (ours(groups[g].sqlExample)) group = g;
  ASSERT_GE(group, 0);
  qint64 summed = 0;
  for (int i = 0; i < processes.Count(); ++i)
    if (ours(processes[i].Info)) summed += processes[i].TimeValue();
  // A group's time is the sum of the Time values of its processes, each of which keeps its longest
  // sample.
  EXPECT_EQ(groups[group].time, summed);
  TStringGrid variants;
  EXPECT_EQ(FillVariants(qaGrid, groups[group].sql, variants), 2);
}

using ProcessSamplingPostgres = TLiveConnectionTest;

// Another session's running statement is listed under its pid; the sampler's own is not.
TEST_F(ProcessSamplingPostgres, AnotherSessionsRunningStatementIsListed) {
  // The statement runs on a separate libpq connection, so the sampler's connection never runs it.
  // The literal marks the row so this test can find it among other sessions.
  KESTREL_REQUIRE_POSTGRES(server);
  auto db = PostgresRecord(server);
  ASSERT_TRUE(db->dbConnect());
  const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=postgres")
                                  .arg(server.host).arg(server.port).arg(server.user, server.password).toUtf8();
  // conninfo is captured by value, so the thread keeps its own copy of the connection text.
  auto sleeper = std::async(std::launch::async, [conninfo] {
    PGconn* conn = PQconnectdb(conninfo.constData());
    PGresult* res = PQexec(conn, "SELECT pg_sleep(2), 'kestrel sampler probe'");
    const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK;
    PQclear(res);
    PQfinish(conn);
    return ok;
  });
  TprocessList processes;
  const auto probe = [&] {
    for (int i = 0; i < processes.Count(); ++i)
      if (processes[i].Info.contains(QLatin1String("kestrel sampler probe"))) return i;
    return -1;
  };
  EXPECT_TRUE(WaitUntil([&] {
    SampleProcesses(sql, TEngine::Postgres, db->name, 3, processes);
    return probe() >= 0;
  }));
  EXPECT_TRUE(sleeper.get());
  const int i = probe();
  ASSERT_GE(i, 0);
  // Postgres ids also get "_" plus the server number passed, here 3.
  EXPECT_TRUE(processes[i].id.endsWith(QLatin1String("_3"))) << processes[i].id.toStdString();
  EXPECT_EQ(processes[i].User, server.user);
  for (int k = 0; k < processes.Count(); ++k) EXPECT_FALSE(processes[k].Info.contains(QLatin1String("pg_stat_activity")));
}
