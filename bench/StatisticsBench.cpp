// SPDX-License-Identifier: GPL-3.0-or-later
// One rewrite of a statistics page over a million rows with an indexed date column (SQLite,
// MariaDB), beside the bare statements it cannot do without: SELECT max(column) and the
// count-down of its 30 days. The newest period is taken as the truncated max, which the index
// answers; truncating every value first (max of the truncation) reads the whole table.
#include "BenchSupport.h"

#include "catalog/TDb.h"
#include "catalog/charts/StatisticsRun.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kRows = 1000000;
const QString kTable = QStringLiteral("ev");
const QString kColumn = QStringLiteral("at");

void Exec(TDb& db, const QString& statement) {
  ISqlRunner& r = db.CatalogRunner();
  r.SetText(statement);
  r.ExecSQL();
}

QString QueryText(TDb& db, const QString& statement) {
  ISqlRunner& r = db.CatalogRunner();
  r.SetText(statement);
  r.Open();
  const QString text = r.Eof() ? QString() : r.Fields(0).AsString();
  r.Close();
  return text;
}

// The application-data folder the pages are written to.
void EnsureHome() {
  static QTemporaryDir home;
  qputenv("KESTREL_HOME", home.path().toUtf8());
  EnsureBenchApplication();
}

TDb* SqliteDb(benchmark::State& state) {
  static std::unique_ptr<QTemporaryDir> dir;
  static std::unique_ptr<TDb> db;
  EnsureHome();
  if (!db) {
    dir = std::make_unique<QTemporaryDir>();
    db = SqliteBenchRecord(QStringLiteral("bench_statistics"), dir->filePath(QStringLiteral("stat.db")));
    db->dbConnect();
    Exec(*db, QStringLiteral("CREATE TABLE ev (id INTEGER PRIMARY KEY, at DATETIME)"));
    Exec(*db, QStringLiteral("INSERT INTO ev (at) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                             "SELECT datetime('2024-01-01', '+' || (n * 7) || ' seconds') FROM s")
                  .arg(kRows));
    Exec(*db, QStringLiteral("CREATE INDEX ev_at ON ev (at)"));
  }
  if (!db->dbConnect()) state.SkipWithError("cannot open the SQLite file");
  return db.get();
}

TDb* MariaDb(benchmark::State& state) {
  static std::unique_ptr<TDb> db;
  EnsureHome();
  TConnectionSettings s;
  QString error;
  if (!MariaDbBenchSettings(s, error)) {
    state.SkipWithError(error.toStdString().c_str());
    return nullptr;
  }
  if (!db) {
    auto server = std::make_unique<TDb>();
    server->driverId = QStringLiteral("mysql");
    server->hostIp = s.hostName + QLatin1Char(':') + QString::number(s.port);
    server->user = s.userName;
    server->password = s.password;
    server->database = QStringLiteral("mysql");
    server->GenerateUniqueId();
    try {
      server->dbConnect();
      Exec(*server, QStringLiteral("DROP DATABASE IF EXISTS kestrel_stat_bench"));
      Exec(*server, QStringLiteral("CREATE DATABASE kestrel_stat_bench"));
      Exec(*server, QStringLiteral("CREATE TABLE kestrel_stat_bench.ev (id INT PRIMARY KEY, at DATETIME, KEY ev_at (at))"));
      Exec(*server, QStringLiteral("INSERT INTO kestrel_stat_bench.ev SELECT seq, '2024-01-01' + INTERVAL (seq * 7) SECOND "
                                   "FROM seq_1_to_%1")
                        .arg(kRows));
    } catch (const ESqlError& e) {
      state.SkipWithError(e.Message().toStdString().c_str());
      return nullptr;
    }
    server->database = QStringLiteral("kestrel_stat_bench");
    db = std::move(server);
  }
  if (!db->dbConnect()) state.SkipWithError("cannot connect");
  return db.get();
}

// The page written once, through both statements.
void Rewrite(benchmark::State& state, TDb* db) {
  if (db == nullptr) return;
  db->GetTables();
  for (auto _ : state) benchmark::DoNotOptimize(StatisticsRegenerate(*db, kTable, kColumn, atDays).file);
}

// What the rewrite cannot do without: the column's max and the count-down of its days.
void BareStatements(benchmark::State& state, TDb* db) {
  if (db == nullptr) return;
  for (auto _ : state) {
    const QString newest = QueryText(*db, QStringLiteral("SELECT max(") + db->fCol(kColumn) + QStringLiteral(") FROM ") + db->fTable(kTable));
    benchmark::DoNotOptimize(QueryText(*db, db->getSqlCountDown(newest.left(10), atDays, kColumn, kTable, 30)));
  }
}

// The newest period as the max of every truncated value: the whole table is read.
void TruncateEveryValue(benchmark::State& state, TDb* db) {
  if (db == nullptr) return;
  TColumn column;
  column.name = kColumn;
  for (auto _ : state)
    benchmark::DoNotOptimize(QueryText(*db, QStringLiteral("SELECT max(") + db->getSqlColumnToAfterType(column, atDays) +
                                                QStringLiteral(") as C FROM ") + db->fTable(kTable)));
}

void BM_SqliteStatisticsRewrite(benchmark::State& state) { Rewrite(state, SqliteDb(state)); }
void BM_SqliteStatisticsBareStatements(benchmark::State& state) { BareStatements(state, SqliteDb(state)); }
void BM_SqliteStatisticsTruncateEveryValue(benchmark::State& state) { TruncateEveryValue(state, SqliteDb(state)); }
void BM_MariaDbStatisticsRewrite(benchmark::State& state) { Rewrite(state, MariaDb(state)); }
void BM_MariaDbStatisticsBareStatements(benchmark::State& state) { BareStatements(state, MariaDb(state)); }
void BM_MariaDbStatisticsTruncateEveryValue(benchmark::State& state) { TruncateEveryValue(state, MariaDb(state)); }
BENCHMARK(BM_SqliteStatisticsRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteStatisticsBareStatements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteStatisticsTruncateEveryValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MariaDbStatisticsRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MariaDbStatisticsBareStatements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MariaDbStatisticsTruncateEveryValue)->Unit(benchmark::kMillisecond);
}  // namespace
