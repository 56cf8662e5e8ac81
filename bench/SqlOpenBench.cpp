// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching a whole result of 1,000,000 rows x 8 columns into memory with TSql::Open, beside
// the bare loops of the engines' own interfaces: sqlite3_step reading every column as text,
// and a forward-only QSqlQuery on MariaDB. Counters: the result's text size, the memory the
// fetched result holds, and their ratio.
#include "BenchSupport.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
constexpr int kRows = 1000000;

// The columns: id, two integers, two short texts, a date, a NULL-heavy text and a real.
const char* const kSelect = "SELECT id, qty, price, name, city, created, note, ratio FROM t";

// Builds the SQLite file on the first call only. The folder lives in a function-local static, so
// every later call, from each SQLite benchmark and each Arg, returns the same path without
// building it again.
QString SqliteFile() {
  static std::unique_ptr<QTemporaryDir> dir;
  if (dir) return dir->filePath(QStringLiteral("bench.db"));
  dir = std::make_unique<QTemporaryDir>();
  const QByteArray path = dir->filePath(QStringLiteral("bench.db")).toUtf8();
  sqlite3* db = nullptr;
  sqlite3_open(path.constData(), &db);
  // The recursive CTE counts x from 1 to 1000000 and makes one row per x. For example, x = 10
  // gives qty 10, city 'Wien' (10 % 4 = 2), note 'note 10' (10 % 10 = 0) and ratio 10 / 8.0 =
  // 1.25. Only every tenth row has a non-NULL note.
  sqlite3_exec(db,
               "CREATE TABLE t (id INTEGER PRIMARY KEY, qty INTEGER, price INTEGER, name TEXT, city TEXT, "
               "created DATE, note TEXT, ratio REAL);"
               "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
               "INSERT INTO t SELECT x, x % 97, (x * 7919) % 100000, 'name ' || (x % 5000), "
               "CASE x % 4 WHEN 0 THEN 'Bratislava' WHEN 1 THEN 'Praha' WHEN 2 THEN 'Wien' ELSE 'Kosice' END, "
               "date('2020-01-01', '+' || (x % 1500) || ' days'), "
               "CASE WHEN x % 10 = 0 THEN 'note ' || x ELSE NULL END, (x % 1000) / 8.0 FROM n;",
               nullptr, nullptr, nullptr);
  // The file is closed before its path is returned, so later connections, including the read-only
  // one below, see the inserted rows.
  sqlite3_close(db);
  return dir->filePath(QStringLiteral("bench.db"));
}

// Reads the result the runner kept from its last Open, so the sizes are those of one fetch.
// memory_per_text is held memory over text size: 120 MB held for 40 MB of text gives 3. A zero
// text size gives 0 instead of dividing.
void ReportSizes(benchmark::State& state, const TSqlResult& result) {
  state.counters["rows"] = static_cast<double>(result.RowCount());
  state.counters["text_MB"] = static_cast<double>(result.TextBytes()) / 1e6;
  state.counters["memory_MB"] = static_cast<double>(result.MemoryBytes()) / 1e6;
  state.counters["memory_per_text"] =
      result.TextBytes() ? static_cast<double>(result.MemoryBytes()) / static_cast<double>(result.TextBytes()) : 0;
}
} // namespace

// Gives the baseline with no TSql: SQLite's own loop, reading every cell as text.
static void BM_SqliteBareStep(benchmark::State& state) {
  const QByteArray path = SqliteFile().toUtf8();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  size_t textBytes = 0;
  for (auto _ : state) {
    // Reset in each iteration so text_MB reports one full fetch, not the sum over all iterations.
    textBytes = 0;
    sqlite3_stmt* st = nullptr;
    // The statement is prepared and finalized inside the loop, so each iteration includes
    // preparation.
    sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < cols; ++c) {
        // sqlite3_column_text comes before sqlite3_column_bytes so the byte count is that of the
        // cell's text form. A NULL cell counts 0.
        const unsigned char* text = sqlite3_column_text(st, c);
        benchmark::DoNotOptimize(text);
        textBytes += static_cast<size_t>(sqlite3_column_bytes(st, c));
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  state.counters["text_MB"] = static_cast<double>(textBytes) / 1e6;
  // Rows are not counted here; every pass is taken to read all kRows rows.
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqliteBareStep)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_SqliteOpen(benchmark::State& state) {
  EnsureBenchApplication();
  TDbConnection connection(QStringLiteral("bench_sqlite"));
  TConnectionSettings settings;
  settings.qtDriver = QStringLiteral("QSQLITE");
  settings.databaseName = SqliteFile();
  QString error;
  if (!connection.Open(settings, &error)) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  TSql runner(connection);
  runner.SetText(QString::fromLatin1(kSelect));
  // Handed over to the connection's thread (what every caller does), or run in place on it.
  const bool inPlace = state.range(0) != 0;
  for (auto _ : state) {
    if (inPlace)
      connection.Run(QString(), [&runner] { runner.Open(); });
    else
      runner.Open();
    benchmark::DoNotOptimize(runner.RecordCount());
  }
  // Called after the loop, so the counters describe the last iteration's result.
  ReportSizes(state, runner.Result());
  state.SetItemsProcessed(state.iterations() * kRows);
  runner.Close();
  connection.Close();
}
// Registers two runs, in_place:0 and in_place:1, of 5 iterations each.
BENCHMARK(BM_SqliteOpen)->ArgName("in_place")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

namespace {
// Opens the MariaDB test server from KESTREL_TEST_MARIADB_*, with a benchmark database of
// 1,000,000 rows made once. False when no server is configured or it cannot be reached.
bool OpenMariaDb(TDbConnection& connection, QString& error) {
  EnsureBenchApplication();
  TConnectionSettings s;
  // The first Open uses the settings' own database, since kestrel_bench may not exist yet.
  if (!MariaDbBenchSettings(s, error) || !connection.Open(s, &error)) return false;
  // Because made is static, the database is dropped and rebuilt once per process. It is set only
  // after every statement succeeds, so a failed build is tried again on the next call.
  static bool made = false;
  if (!made) {
    // seq_1_to_1000000 is a MariaDB sequence table that yields seq from 1 to 1000000. The columns
    // follow the SQLite table's pattern.
    const char* const statements[] = {
        "DROP DATABASE IF EXISTS kestrel_bench",
        "CREATE DATABASE kestrel_bench CHARACTER SET utf8mb4",
        "CREATE TABLE kestrel_bench.t (id INT PRIMARY KEY, qty INT, price INT, name VARCHAR(20), city VARCHAR(20), "
        "created DATE, note VARCHAR(30), ratio DOUBLE)",
        "INSERT INTO kestrel_bench.t SELECT seq, seq % 97, (seq * 7919) % 100000, CONCAT('name ', seq % 5000), "
        "ELT(seq % 4 + 1, 'Bratislava', 'Praha', 'Wien', 'Kosice'), '2020-01-01' + INTERVAL (seq % 1500) DAY, "
        "IF(seq % 10 = 0, CONCAT('note ', seq), NULL), (seq % 1000) / 8 FROM kestrel_bench.seq_1_to_1000000"};
    // The statements run on the connection's thread. The first failing one stops the build, and
    // its error text becomes the skip message.
    connection.Run(QString(), [&] {
      QSqlQuery q(connection.Database());
      for (const char* statement : statements) {
        if (!q.exec(QString::fromLatin1(statement))) {
          error = q.lastError().text();
          return;
        }
      }
      made = true;
    });
    if (!made) return false;
  }
  // Reopens in kestrel_bench so the unqualified t in kSelect resolves.
  s.databaseName = QStringLiteral("kestrel_bench");
  return connection.Open(s, &error);
}
} // namespace

static void BM_MariaDbBareQuery(benchmark::State& state) {
  TDbConnection connection(QStringLiteral("bench_mariadb_bare"));
  QString error;
  if (!OpenMariaDb(connection, error)) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  for (auto _ : state) {
    // The connection lives on its own thread; the bare loop runs there too.
    connection.Run(QString(), [&] {
      QSqlQuery q(connection.Database());
      // Forward-only lets the driver drop rows already passed instead of keeping them.
      q.setForwardOnly(true);
      q.exec(QString::fromLatin1(kSelect));
      const int cols = q.record().count();
      // Each cell is fetched as a QVariant. No text size is summed, so this run reports no size
      // counters.
      while (q.next())
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(q.value(c));
    });
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  connection.Close();
}
BENCHMARK(BM_MariaDbBareQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs the same fetch through TSql, called from the benchmark thread, for comparison with
// BM_MariaDbBareQuery.
static void BM_MariaDbOpen(benchmark::State& state) {
  TDbConnection connection(QStringLiteral("bench_mariadb_open"));
  QString error;
  if (!OpenMariaDb(connection, error)) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  TSql runner(connection);
  runner.SetText(QString::fromLatin1(kSelect));
  for (auto _ : state) {
    runner.Open();
    benchmark::DoNotOptimize(runner.RecordCount());
  }
  ReportSizes(state, runner.Result());
  state.SetItemsProcessed(state.iterations() * kRows);
  runner.Close();
  connection.Close();
}
BENCHMARK(BM_MariaDbOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
