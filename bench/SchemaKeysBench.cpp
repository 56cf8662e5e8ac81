// SPDX-License-Identifier: GPL-3.0-or-later
// A MariaDB schema of 10,000 tables (20 columns each) with 5,000 foreign keys: from
// selecting the connection to its table list, beside the bare table statement and the old
// way (every key read before the list); one table's keys, and its columns and indexes,
// beside their bare statements; and the background load of the schema's keys beside the
// bare statements it runs (the InnoDB dictionary, and the information_schema views for an
// account without PROCESS), and of its columns and indexes. The schema is made once on the
// test server (a few minutes) and kept for later runs.
#include "BenchSupport.h"

#include "catalog/KeyCatalogSql.h"
#include "catalog/KeyRows.h"
#include "catalog/SchemaKeyLoad.h"
#include "catalog/TDb.h"
#include "catalog/TableCatalogSql.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kTables = 10000;
const QString kDatabase = QStringLiteral("kestrel_keys_bench");
// A table in the middle: a key of its own and one pointing at it.
const QString kMiddle = QStringLiteral("t05001");

QString TableName(int i) { return QStringLiteral("t%1").arg(i, 5, 10, QLatin1Char('0')); }

void Exec(TDb& db, const QString& statement) {
  ISqlRunner& r = db.CatalogRunner();
  r.SetText(statement);
  r.ExecSQL();
}

qint64 Count(TDb& db, const QString& query) {
  ISqlRunner& r = db.CatalogRunner();
  r.SetText(query);
  r.Open();
  const qint64 n = r.Eof() ? 0 : r.Fields(0).AsString().toLongLong();
  r.Close();
  return n;
}

// Every even table holds a key to the table before it.
void MakeSchema(TDb& db) {
  Exec(db, QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + kDatabase);
  QStringList columns;
  for (int c = 1; c <= 18; ++c) columns << QStringLiteral("c%1 VARCHAR(40)").arg(c);
  QStringList batch{QStringLiteral("SET foreign_key_checks = 0")};
  for (int i = 1; i <= kTables; ++i) {
    const QString key = i % 2 == 0 ? QStringLiteral(", CONSTRAINT fk_%1 FOREIGN KEY (parent_id) REFERENCES %2 (id)")
                                         .arg(TableName(i), TableName(i - 1))
                                   : QString();
    batch << QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (id INT PRIMARY KEY, parent_id INT, %3, KEY (parent_id)%4)")
                 .arg(kDatabase, TableName(i), columns.join(QStringLiteral(", ")), key);
    if (batch.size() == 100 || i == kTables) {
      Exec(db, batch.join(QStringLiteral(";\n")));
      batch = {QStringLiteral("SET foreign_key_checks = 0")};
    }
  }
}

TDb* Db(benchmark::State& state) {
  static std::unique_ptr<TDb> db;
  EnsureBenchApplication();
  TConnectionSettings s;
  QString error;
  if (!MariaDbBenchSettings(s, error)) {
    state.SkipWithError(error.toStdString().c_str());
    return nullptr;
  }
  if (!db) {
    auto record = std::make_unique<TDb>();
    record->driverId = QStringLiteral("mysql");
    record->hostIp = s.hostName + QLatin1Char(':') + QString::number(s.port);
    record->user = s.userName;
    record->password = s.password;
    record->database = QStringLiteral("mysql");
    record->GenerateUniqueId();
    try {
      record->dbConnect();
      if (Count(*record, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '") +
                             kDatabase + QLatin1Char('\'')) != kTables)
        MakeSchema(*record);
    } catch (const ESqlError& e) {
      state.SkipWithError(e.Message().toStdString().c_str());
      return nullptr;
    }
    record->database = kDatabase;
    db = std::move(record);
  }
  if (!db->dbConnect()) state.SkipWithError("cannot connect");
  return db.get();
}

void Forget(TDb& db) {
  db.tables.reset();
  db.fks.reset();
  db.keysByTable = false;
  db.keysOfTables.clear();
  db.Columns.reset();
  db.indexes.reset();
  db.columnsByTable = false;
  db.indexesByTable = false;
  db.columnsOfTables.clear();
  db.indexesOfTables.clear();
}

constexpr unsigned kWholeCatalog = TSchemaKeyLoad::Keys | TSchemaKeyLoad::Columns | TSchemaKeyLoad::Indexes;

qint64 OpenBare(const QString& statement) {
  sql.SetText(statement);
  sql.Open();
  const qint64 rows = sql.RecordCount();
  sql.Close();
  return rows;
}

// Runs the event loop, as the idle window does, until the background load has ended.
void WaitForLoad(TSchemaKeyLoad& load) {
  QEventLoop loop;
  load.SetHooks({nullptr, [&loop] { loop.quit(); }, nullptr});
  if (load.Running()) loop.exec();
  load.SetHooks({});
}

// The table statement alone.
void BM_BigSchemaBareTableStatement(benchmark::State& state) {
  TDb* db = Db(state);
  if (db == nullptr) return;
  for (auto _ : state) benchmark::DoNotOptimize(OpenBare(MySqlTablesSql(db->fValue(db->database))));
}

// Selecting the connection: its table list, the keys' load handed to the background.
void BM_BigSchemaSelectToTableList(benchmark::State& state) {
  TDb* db = Db(state);
  if (db == nullptr) return;
  TSchemaKeyLoad load;
  load.SetParts(kWholeCatalog);
  Forget(*db);
  for (auto _ : state) {
    benchmark::DoNotOptimize(db->GetTables());
    load.Start(*db, sql.Connection());
    state.PauseTiming();
    WaitForLoad(load);
    Forget(*db);  // a first selection has no catalog of an earlier one to drop
    // The load's column statements leave the server's table cache cold; the bare statement
    // runs after itself: both start from the cache the table statement leaves.
    OpenBare(MySqlTablesSql(db->fValue(db->database)));
    state.ResumeTiming();
  }
}

// Before: every key read (the information_schema statement) before the list showed.
void BM_BigSchemaSelectWithKeysFirst(benchmark::State& state) {
  TDb* db = Db(state);
  if (db == nullptr) return;
  for (auto _ : state) {
    Forget(*db);
    db->innoDbKeys = false;
    benchmark::DoNotOptimize(db->GetTables());
    benchmark::DoNotOptimize(db->GetFks(kMiddle));
  }
  db->innoDbKeys.reset();
}

// One table's keys page while the schema's keys are not in: its own statements.
void BM_BigSchemaOneTableKeys(benchmark::State& state) {
  TDb* db = Db(state);
  if (db == nullptr) return;
  db->GetTables();
  for (auto _ : state) {
    db->fks.reset();
    db->keysOfTables.clear();
    db->keysByTable = true;
    benchmark::DoNotOptimize(db->GetFks(kMiddle));
    benchmark::DoNotOptimize(db->GetFksFrom(kMiddle));
  }
  Forget(*db);
}

void BM_BigSchemaOneTableKeysBare(benchmark::State& state) {
  TDb* db = Db(state);
  if (db == nullptr) return;
  const QString table = db->fValue(kMiddle);
  for (auto _ : state) {
    benchmark::DoNotOptimize(OpenBare(MySqlTablesFksSql({table})));
    sql.SetText(MySqlReferencingTablesSql(table));
    sql.Open();
    QStringList referencing;
    for (sql.First(); !sql.Eof(); sql.Next()) referencing << db->fValue(sql.Fields(0).AsString());
    benchmark::DoNotOptimize(OpenBare(MySqlIncomingFksSql(table, referencing)));
  }
}

// One table's columns and indexes while the schema's load: its own statements.
void BM_BigSchemaOneTableColumnsIndexes(benchmark::State& state) {
  TDb* db = Db(state);
  if (db == nullptr) return;
  db->GetTables();
  for (auto _ : state) {
    db->DropColumnsAndIndexes();
    benchmark::DoNotOptimize(db->GetColumns(kMiddle));
    benchmark::DoNotOptimize(db->GetIndexes(kMiddle));
  }
  Forget(*db);
}

void BM_BigSchemaOneTableColumnsIndexesBare(benchmark::State& state) {
  TDb* db = Db(state);
  if (db == nullptr) return;
  const QString table = db->fValue(kMiddle);
  for (auto _ : state) {
    benchmark::DoNotOptimize(OpenBare(MySqlTablesColumnsSql({table})));
    benchmark::DoNotOptimize(OpenBare(MySqlTablesIndexesSql({table})));
  }
}

// Before: the first table's pages read every table's columns and indexes.
void BM_BigSchemaWholeColumnsIndexesBare(benchmark::State& state) {
  if (Db(state) == nullptr) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(OpenBare(MySqlColumnsSql()));
    benchmark::DoNotOptimize(OpenBare(MySqlIndexesSql()));
  }
}

// The background load of the schema's columns and indexes, 200 tables a statement.
void BM_BigSchemaBackgroundColumnsIndexes(benchmark::State& state) {
  TDb* db = Db(state);
  if (db == nullptr) return;
  TSchemaKeyLoad load;
  load.SetParts(TSchemaKeyLoad::Columns | TSchemaKeyLoad::Indexes);
  for (auto _ : state) {
    state.PauseTiming();
    Forget(*db);
    db->GetTables();
    state.ResumeTiming();
    load.Start(*db, sql.Connection());
    WaitForLoad(load);
  }
  Forget(*db);
}

// The background load, as the window runs it, with the InnoDB dictionary or the views.
void BackgroundLoad(benchmark::State& state, bool dictionary) {
  TDb* db = Db(state);
  if (db == nullptr) return;
  TSchemaKeyLoad load;
  for (auto _ : state) {
    state.PauseTiming();
    Forget(*db);
    db->GetTables();
    db->innoDbKeys = dictionary;
    state.ResumeTiming();
    load.Start(*db, sql.Connection());
    WaitForLoad(load);
  }
  Forget(*db);
  db->innoDbKeys.reset();
}
void BM_BigSchemaBackgroundKeysDictionary(benchmark::State& state) { BackgroundLoad(state, true); }
void BM_BigSchemaBackgroundKeysViews(benchmark::State& state) { BackgroundLoad(state, false); }

void BM_BigSchemaDictionaryBare(benchmark::State& state) {
  if (Db(state) == nullptr) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(OpenBare(InnoDbFksSql()));
    benchmark::DoNotOptimize(OpenBare(InnoDbFkColumnsSql()));
  }
}

// The views' one statement over the whole schema (what an account without PROCESS had).
void BM_BigSchemaViewsWholeBare(benchmark::State& state) {
  if (Db(state) == nullptr) return;
  for (auto _ : state) benchmark::DoNotOptimize(OpenBare(MySqlFksSql()));
}

BENCHMARK(BM_BigSchemaBareTableStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigSchemaSelectToTableList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigSchemaSelectWithKeysFirst)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigSchemaOneTableKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigSchemaOneTableKeysBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigSchemaOneTableColumnsIndexes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigSchemaOneTableColumnsIndexesBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigSchemaWholeColumnsIndexesBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigSchemaBackgroundColumnsIndexes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigSchemaBackgroundKeysDictionary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigSchemaDictionaryBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigSchemaBackgroundKeysViews)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigSchemaViewsWholeBare)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
