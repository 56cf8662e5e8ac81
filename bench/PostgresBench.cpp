// SPDX-License-Identifier: GPL-3.0-or-later
// A 1,000,000-row PostgreSQL table (KESTREL_TEST_PG_* name the server; the table is made once
// in the schema kestrel_bench and kept):
// - opened as the data view opens it (the row count and the first page of 1000 rows into the
//   grid) beside the same two statements through the bare Qt driver (QSqlQuery on QPSQL);
// - fetched whole with TSql::Open beside the bare driver's forward-only loop and, for
//   reference, libpq's own PQexec reading every value.
#include "BenchSupport.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/dialect/Paging.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/PostgresHandle.h"
#include "foundation/sql/TSql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <memory>

namespace {
// Must match the generate_series bound in the insert below; the fetch benchmarks report items per
// second in it whatever they actually read.
constexpr int kRows = 1000000;
const QString kSchema = QStringLiteral("kestrel_bench");

std::unique_ptr<TDb> PostgresRecord() {
  auto db = std::make_unique<TDb>();
  db->name = QStringLiteral("bench");
  db->driverId = QStringLiteral("PostgreSQL");
  // Host and port are joined as "host:port"; PostgresDb checks only the host, so the other
  // variables may be empty.
  db->hostIp = qEnvironmentVariable("KESTREL_TEST_PG_HOST") + QLatin1Char(':') + qEnvironmentVariable("KESTREL_TEST_PG_PORT");
  db->user = qEnvironmentVariable("KESTREL_TEST_PG_USER");
  db->password = qEnvironmentVariable("KESTREL_TEST_PG_PASSWORD");
  // Connects to the postgres database, with kSchema set as the record's schema.
  db->database = QStringLiteral("postgres");
  db->schema = kSchema;
  db->GenerateUniqueId();
  return db;
}

// The record, connected, with the table made once; nullptr (and `error`) without a server.
std::unique_ptr<TDb> PostgresDb(QString& error) {
  EnsureBenchApplication();
  if (qEnvironmentVariable("KESTREL_TEST_PG_HOST").isEmpty()) {
    error = QStringLiteral("no PostgreSQL server configured (KESTREL_TEST_PG_*)");
    return nullptr;
  }
  auto db = PostgresRecord();
  // Static, so the schema and table check runs once per process; made is set only after the whole
  // block succeeds, so a thrown error leaves it false and the next call checks again.
  static bool made = false;
  try {
    db->dbConnect();
    if (!made) {
      sql.SetText(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + db->fTable(kSchema));
      sql.ExecSQL();
      sql.SetText(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = ") + db->fValue(kSchema) +
                  QStringLiteral(" AND tablename = 'big'"));
      sql.Open();
      // A table kept from an earlier run counts 1 and is reused as it stands; only a count of 0
      // creates and fills it.
      if (sql.Fields(0).AsLargeInt() == 0) {
        sql.SetText(QStringLiteral(
            "CREATE TABLE big (id integer PRIMARY KEY, qty integer, price integer, name varchar(20), city varchar(20), "
            "created date, note varchar(30), ratio double precision)"));
        sql.ExecSQL();
        // x is widened to bigint before the multiply: at x = 300,000, x * 7919 is 2,375,700,000,
        // past integer's 2,147,483,647, and the remainder below 100,000 then fits back in integer.
        // The index x % 4 + 1 runs 1 to 4, since PostgreSQL arrays start at 1, and CASE without
        // ELSE leaves note NULL on nine rows of ten.
        sql.SetText(QStringLiteral(
            "INSERT INTO big SELECT x, x % 97, CAST((CAST(x AS bigint) * 7919) % 100000 AS integer), 'name ' || (x % 5000), "
            "(ARRAY['Bratislava', 'Praha', 'Wien', 'Kosice'])[x % 4 + 1], DATE '2020-01-01' + (x % 1500), "
            "CASE WHEN x % 10 = 0 THEN 'note ' || x END, (x % 1000) / 8.0 FROM generate_series(1, 1000000) AS x"));
        sql.ExecSQL();
        // Refreshes the planner's statistics for the new table before any timing.
        sql.SetText(QStringLiteral("VACUUM ANALYZE big"));
        sql.ExecSQL();
      }
      made = true;
    }
    return db;
  } catch (const ESqlError& e) {
    error = e.Message();
    return nullptr;
  }
}

// The data view's two statements for the table, as it writes them.
QStringList OpenStatements(TDb& db) {
  const QString table = QStringLiteral("big");
  // The count wraps an unordered SELECT * in a subquery aliased t; the page adds the ordering and
  // limits it to 1000 rows from offset 0.
  const QString statement = QStringLiteral("SELECT * FROM ") + db.fTable(table) + QLatin1Char(' ') + SqlOrderBy(db, table);
  return {QStringLiteral("SELECT count(*) FROM (SELECT * FROM ") + db.fTable(table) + QStringLiteral(" ) as t"),
          SqlLimit(db, statement, table, 1000, 0)};
}

// Every value of every row of a forward-only Qt query.
qint64 DrainQuery(QSqlQuery& q) {
  // The column count is read once after exec; each value is fetched as a QVariant, so the driver's
  // conversion is part of what is timed.
  const int cols = q.record().count();
  qint64 rows = 0;
  while (q.next()) {
    ++rows;
    for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(q.value(c));
  }
  return rows;
}
} // namespace

static void BM_PostgresOpenTableTData(benchmark::State& state) {
  QString error;
  auto db = PostgresDb(error);
  if (!db) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  TStringGrid grid;
  TData data(grid);
  data.SetTable(db.get(), db->GetTableByName(QStringLiteral("big")));
  data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());  // the catalog read and the caches warm
  for (auto _ : state) {
    // Each iteration reloads the same table into the same grid, so grid_rows below shows the last
    // load.
    data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
    benchmark::DoNotOptimize(grid.RowCount());
  }
  state.counters["grid_rows"] = grid.RowCount();
}
BENCHMARK(BM_PostgresOpenTableTData)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_PostgresOpenTableBareDriver(benchmark::State& state) {
  QString error;
  auto db = PostgresDb(error);
  if (!db) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  const QStringList statements = OpenStatements(*db);
  const auto run = [&] {
    dbConnection.Run(QString(), [&] {
      for (const QString& statement : statements) {
        QSqlQuery q(dbConnection.Database());
        // Forward-only, so Qt keeps no rows for moving back through the result.
        q.setForwardOnly(true);
        q.exec(statement);
        // Reads the single count row and then the page's rows, every value of each.
        benchmark::DoNotOptimize(DrainQuery(q));
      }
    });
  };
  run();  // warm, as on the other side
  for (auto _ : state) run();
}
BENCHMARK(BM_PostgresOpenTableBareDriver)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_PostgresFetchAllOpen(benchmark::State& state) {
  QString error;
  auto db = PostgresDb(error);
  if (!db) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  // Set once; each Open runs it again and holds the whole result, and the counters after the loop
  // describe the last one.
  sql.SetText(QStringLiteral("SELECT * FROM big"));
  for (auto _ : state) {
    sql.Open();
    benchmark::DoNotOptimize(sql.RecordCount());
  }
  state.counters["rows"] = static_cast<double>(sql.RecordCount());
  state.counters["memory_MB"] = static_cast<double>(sql.Result().MemoryBytes()) / 1e6;
  state.SetItemsProcessed(state.iterations() * kRows);
  // Closed only after MemoryBytes is read, since that counter needs the result still held.
  sql.Close();
}
BENCHMARK(BM_PostgresFetchAllOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_PostgresFetchAllBareDriver(benchmark::State& state) {
  QString error;
  auto db = PostgresDb(error);
  if (!db) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  qint64 rows = 0;
  for (auto _ : state) {
    dbConnection.Run(QString(), [&] {
      QSqlQuery q(dbConnection.Database());
      q.setForwardOnly(true);
      q.exec(QStringLiteral("SELECT * FROM big"));
      // Kept from the last iteration only; each query is destroyed when the lambda returns.
      rows = DrainQuery(q);
    });
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PostgresFetchAllBareDriver)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_PostgresFetchAllLibpq(benchmark::State& state) {
  QString error;
  auto db = PostgresDb(error);
  if (!db) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  for (auto _ : state) {
    dbConnection.Run(QString(), [&] {
      // PQexec runs the statement synchronously and buffers the full result on the client;
      // PQgetvalue hands back each value as libpq's text without conversion, and PQclear frees the
      // result every iteration.
      PGresult* res = PQexec(PostgresConnHandle(dbConnection.Database()), "SELECT * FROM big");
      const int rows = PQntuples(res);
      const int cols = PQnfields(res);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(PQgetvalue(res, r, c));
      PQclear(res);
    });
  }
  // Counted as kRows regardless of what PQntuples returned.
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PostgresFetchAllLibpq)->Unit(benchmark::kMillisecond)->Iterations(3);
