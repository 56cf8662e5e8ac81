// SPDX-License-Identifier: GPL-3.0-or-later
// The data view's loads against the bare statements they run:
// - opening a 1,000,000-row, 12-column table (the row count and the first page of 1000 rows
//   into the grid) beside running the same two statements through the runner alone, on
//   SQLite and, when KESTREL_TEST_MARIADB_* name a server, on MariaDB;
// - pulling every page of a 200,000-row table into the grid beside one bare fetch of the same
//   rows, with the grid's memory against the rows' text size.
#include "BenchSupport.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/dialect/Paging.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
constexpr int kBigRows = 1000000;
constexpr int kPullRows = 200000;

void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "kestrel_bench";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
  static QTemporaryDir home;  // histories and formats of the benchmark's connections
  qputenv("KESTREL_HOME", home.path().toUtf8());
}

// Twelve columns: a key, integers, texts of a few lengths, a date, a NULL-heavy text, a real.
const char* const kColumns =
    "(id INTEGER PRIMARY KEY, qty INTEGER, price INTEGER, name VARCHAR(30), city VARCHAR(20), created DATE, "
    "note VARCHAR(40), ratio DOUBLE, code VARCHAR(10), street VARCHAR(40), flag INTEGER, amount DOUBLE)";

QString SqliteFile() {
  static std::unique_ptr<QTemporaryDir> dir;
  if (dir) return dir->filePath(QStringLiteral("dataview.db"));
  dir = std::make_unique<QTemporaryDir>();
  const QByteArray path = dir->filePath(QStringLiteral("dataview.db")).toUtf8();
  sqlite3* db = nullptr;
  sqlite3_open(path.constData(), &db);
  for (const auto& [table, rows] : {std::pair{"big", kBigRows}, std::pair{"pull", kPullRows}}) {
    const std::string create = std::string("CREATE TABLE ") + table + " " + kColumns;
    sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    const std::string fill =
        std::string("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ") + std::to_string(rows) +
        ") INSERT INTO " + table +
        " SELECT x, x % 97, (x * 7919) % 100000, 'name ' || (x % 5000), "
        "CASE x % 4 WHEN 0 THEN 'Bratislava' WHEN 1 THEN 'Praha' WHEN 2 THEN 'Wien' ELSE 'Kosice' END, "
        "date('2020-01-01', '+' || (x % 1500) || ' days'), CASE WHEN x % 10 = 0 THEN 'note ' || x ELSE NULL END, "
        "(x % 1000) / 8.0, 'C' || (x % 977), 'Street ' || (x % 313) || ' number ' || (x % 41), x % 2, x / 3.0 FROM n;";
    sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return dir->filePath(QStringLiteral("dataview.db"));
}

std::unique_ptr<TDb> SqliteDb() {
  EnsureApp();
  auto db = SqliteBenchRecord(QStringLiteral("bench"), SqliteFile());
  return db;
}

// The MariaDB test server's database for this benchmark, made once (kept between runs).
std::unique_ptr<TDb> MariaDb(QString& error) {
  EnsureApp();
  const QString host = qEnvironmentVariable("KESTREL_TEST_MARIADB_HOST");
  const int port = qEnvironmentVariableIntValue("KESTREL_TEST_MARIADB_PORT");
  if (host.isEmpty() || port <= 0) {
    error = QStringLiteral("no MariaDB server configured (KESTREL_TEST_MARIADB_*)");
    return nullptr;
  }
  auto record = [&](const QString& database) {
    auto db = std::make_unique<TDb>();
    db->name = QStringLiteral("bench");
    db->driverId = QStringLiteral("mysql");
    db->hostIp = host + QLatin1Char(':') + QString::number(port);
    db->user = qEnvironmentVariable("KESTREL_TEST_MARIADB_USER");
    db->password = qEnvironmentVariable("KESTREL_TEST_MARIADB_PASSWORD");
    db->database = database;
    db->GenerateUniqueId();
    return db;
  };
  static bool made = false;
  try {
    if (!made) {
      auto server = record(QStringLiteral("mysql"));
      server->dbConnect();
      sql.SetText(QStringLiteral("CREATE DATABASE IF NOT EXISTS kestrel_bench_dataview CHARACTER SET utf8mb4"));
      sql.ExecSQL();
      sql.SetText(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'kestrel_bench_dataview' AND "
                                 "table_name = 'big'"));
      sql.Open();
      if (sql.Fields(0).AsLargeInt() == 0) {
        sql.SetText(QStringLiteral("CREATE TABLE kestrel_bench_dataview.big ") + QString::fromLatin1(kColumns));
        sql.ExecSQL();
        sql.SetText(QStringLiteral(
            "INSERT INTO kestrel_bench_dataview.big SELECT seq, seq % 97, (seq * 7919) % 100000, CONCAT('name ', seq % 5000), "
            "ELT(seq % 4 + 1, 'Bratislava', 'Praha', 'Wien', 'Kosice'), '2020-01-01' + INTERVAL (seq % 1500) DAY, "
            "IF(seq % 10 = 0, CONCAT('note ', seq), NULL), (seq % 1000) / 8, CONCAT('C', seq % 977), "
            "CONCAT('Street ', seq % 313, ' number ', seq % 41), seq % 2, seq / 3 FROM kestrel_bench_dataview.seq_1_to_1000000"));
        sql.ExecSQL();
      }
      made = true;
    }
    auto db = record(QStringLiteral("kestrel_bench_dataview"));
    db->dbConnect();
    return db;
  } catch (const ESqlError& e) {
    error = e.Message();
    return nullptr;
  }
}

// Opens the table as the data view does, again and again.
void OpenThroughTData(benchmark::State& state, TDb& db, const QString& table) {
  TStringGrid grid;
  TData data(grid);
  data.SetTable(&db, db.GetTableByName(table));
  // One load first: the catalog (keys, columns) is read then, as selecting the table does
  // before its data loads, and the server's caches are warm for both sides alike.
  data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
  for (auto _ : state) {
    data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
    benchmark::DoNotOptimize(grid.RowCount());
  }
  state.counters["grid_rows"] = grid.RowCount();
}

// The same two statements the data view runs: the count and the first page.
void OpenBare(benchmark::State& state, TDb& db, const QString& table) {
  const QString statement = QStringLiteral("SELECT * FROM ") + db.fTable(table) + QLatin1Char(' ') + SqlOrderBy(db, table);
  const QString count = QStringLiteral("SELECT count(*) FROM (SELECT * FROM ") + db.fTable(table) + QStringLiteral(" ) as t");
  const QString page = SqlLimit(db, statement, table, 1000, 0);
  sql.SetText(count);
  sql.Open();  // warm, as on the other side
  for (auto _ : state) {
    sql.SetText(count);
    sql.Open();
    benchmark::DoNotOptimize(sql.Fields(0).AsLargeInt());
    sql.SetText(page);
    sql.Open();
    benchmark::DoNotOptimize(sql.RecordCount());
  }
}
}  // namespace

static void BM_SqliteOpenTableTData(benchmark::State& state) {
  auto db = SqliteDb();
  db->dbConnect();
  OpenThroughTData(state, *db, QStringLiteral("big"));
}
BENCHMARK(BM_SqliteOpenTableTData)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_SqliteOpenTableBare(benchmark::State& state) {
  auto db = SqliteDb();
  db->dbConnect();
  OpenBare(state, *db, QStringLiteral("big"));
}
BENCHMARK(BM_SqliteOpenTableBare)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_MariaDbOpenTableTData(benchmark::State& state) {
  QString error;
  auto db = MariaDb(error);
  if (!db) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  OpenThroughTData(state, *db, QStringLiteral("big"));
}
BENCHMARK(BM_MariaDbOpenTableTData)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_MariaDbOpenTableBare(benchmark::State& state) {
  QString error;
  auto db = MariaDb(error);
  if (!db) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  OpenBare(state, *db, QStringLiteral("big"));
}
BENCHMARK(BM_MariaDbOpenTableBare)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first page and then every other page, as "select all" pulls them.
static void BM_SqlitePullAllPagesTData(benchmark::State& state) {
  auto db = SqliteDb();
  db->dbConnect();
  TStringGrid grid;
  TData data(grid);
  data.SetTable(db.get(), db->GetTableByName(QStringLiteral("pull")));
  size_t gridBytes = 0;
  for (auto _ : state) {
    data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
    data.LoadAllPages();
    gridBytes = grid.MemoryBytes();
    benchmark::DoNotOptimize(gridBytes);
  }
  // The text the rows hold, as one bare fetch reads it.
  sql.SetText(QStringLiteral("SELECT * FROM `pull`"));
  sql.Open();
  const double text = static_cast<double>(sql.Result().TextBytes());
  sql.Close();
  state.counters["grid_rows"] = grid.RowCount();
  state.counters["grid_MB"] = static_cast<double>(gridBytes) / 1e6;
  state.counters["text_MB"] = text / 1e6;
  state.counters["grid_per_text"] = text > 0 ? static_cast<double>(gridBytes) / text : 0;
}
BENCHMARK(BM_SqlitePullAllPagesTData)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_SqlitePullAllBare(benchmark::State& state) {
  auto db = SqliteDb();
  db->dbConnect();
  sql.SetText(QStringLiteral("SELECT * FROM `pull` ") + SqlOrderBy(*db, QStringLiteral("pull")));
  for (auto _ : state) {
    sql.Open();
    benchmark::DoNotOptimize(sql.RecordCount());
  }
  state.counters["rows"] = static_cast<double>(sql.RecordCount());
  sql.Close();
}
BENCHMARK(BM_SqlitePullAllBare)->Unit(benchmark::kMillisecond)->Iterations(5);
