// SPDX-License-Identifier: GPL-3.0-or-later
// The table list of a connection's database, and the runner every catalog load uses.
#include "catalog/CatalogRows.h"
#include "catalog/PostgresCatalogSql.h"
#include "catalog/TDb.h"
#include "catalog/TableCatalogSql.h"

#include "foundation/sql/TSql.h"

#include <QHash>
#include <algorithm>

// Uses the runner set in catalogRunner when there is one, otherwise the connection's own sql
// object.
ISqlRunner& TDb::CatalogRunner() const { return catalogRunner != nullptr ? *catalogRunner : static_cast<ISqlRunner&>(sql); }

// A set catalogRunner counts as connected without dbConnect being called; otherwise dbConnect runs
// on each call.
bool TDb::CatalogConnected() {
  if (catalogRunner != nullptr) return true;
  return dbConnect() && dbConnection.Connected();
}

namespace {
// Appends one TTable per row of the open result, in row order; the statement must return the
// columns TYPE, SIZE, TABLE_ROWS, TABLE_DESC and TABLE_NAME.
void ReadTableRows(ISqlRunner& r, const QString& dbId, TTableList& list) {
  for (r.First(); !r.Eof(); r.Next()) {
    list.push_back(std::make_unique<TTable>(static_cast<int>(CatalogInt(r, QStringLiteral("TYPE"))), dbId,
                                            CatalogInt(r, QStringLiteral("SIZE")), CatalogInt(r, QStringLiteral("TABLE_ROWS")),
                                            CatalogText(r, QStringLiteral("TABLE_DESC")),
                                            CatalogText(r, QStringLiteral("TABLE_NAME"))));
  }
}

// Reads the table-status form: the type is fixed at 1, there is no description, and the name is
// the first field. Size is data plus index length, e.g. Data_length 16384 + Index_length 8192
// gives 24576.
void ReadTableStatusRows(ISqlRunner& r, const QString& dbId, TTableList& list) {
  for (r.First(); !r.Eof(); r.Next()) {
    list.push_back(std::make_unique<TTable>(
        1, dbId, CatalogInt(r, QStringLiteral("Data_length")) + CatalogInt(r, QStringLiteral("Index_length")),
        CatalogInt(r, QStringLiteral("Rows")), QString(), r.Fields(0).AsString()));
  }
}
} // namespace

// The first successful call builds the list and later calls return the same one. A failed
// connection returns nullptr without caching, so the next call tries again.
TTableList* TDb::GetTables() {
  if (tables) return tables.get();
  if (isIB()) {
    // Firebird is connected to, never read: it has no table list here.
    tables = std::make_unique<TTableList>();
    return tables.get();
  }
  // The hourglass is shown while connecting as well as while reading.
  TCatalogCursor cursor(TSqlCursor::HourGlass);
  if (!CatalogConnected()) return nullptr;
  ISqlRunner& r = CatalogRunner();
  // Rows go into a local list, and tables is set only at the end, so a throw leaves tables unset.
  auto list = std::make_unique<TTableList>();
  try {
    switch (Engine()) {
      case TEngine::Sqlite: r.SetText(SqliteTablesSql()); break;
      case TEngine::MsSql: r.SetText(MsSqlTablesSql()); break;
      case TEngine::Postgres: r.SetText(PostgresTablesSql(fValue(PostgresSchema(*this)))); break;
      case TEngine::MySql:
      case TEngine::Firebird: r.SetText(MySqlTablesSql(fValue(database))); break;
    }
    r.Open();
    ReadTableRows(r, id, *list);
  } catch (const ESqlCancelled&) {
    r.Close();
    throw;  // the user stopped the read: no second statement runs in its place
  } catch (const ESqlError&) {
    r.Close();
    if (isSqLite()) throw;
    list->clear();
    if (isPostgres()) throw;  // no second form to fall back to
    r.SetText(MySqlTableStatusSql(fTable(database)));
    r.Open();
    ReadTableStatusRows(r, id, *list);
  }
  tables = std::move(list);
  // Only SQLite lists are marked for the later LoadTableSizes pass.
  sizesPending_ = isSqLite();
  return tables.get();
}

// Returns true only when some table's size changed. The flag is cleared before the query runs, so
// a failed query is not retried for the same list.
bool TDb::LoadTableSizes() {
  if (!sizesPending_ || !tables) return false;
  sizesPending_ = false;
  ISqlRunner& r = CatalogRunner();
  try {
    r.SetText(SqliteTableSizesSql());
    r.Open();
  } catch (const ESqlCancelled&) {
    r.Close();
    throw;
  } catch (const ESqlError&) {
    r.Close();
    return false;  // a SQLite library built without dbstat: the sizes stay unknown (0)
  }
  // One look-up per row: a file may hold thousands of tables.
  QHash<QString, TTable*> byName;
  byName.reserve(static_cast<qsizetype>(tables->size()));
  for (const auto& t : *tables) byName.insert(t->Name, t.get());
  bool changed = false;
  for (r.First(); !r.Eof(); r.Next()) {
    // Rows naming a table not in the list are skipped.
    TTable* table = byName.value(CatalogText(r, QStringLiteral("TABLE_NAME")));
    const qint64 size = CatalogInt(r, QStringLiteral("SIZE"));
    if (table == nullptr || table->Size == size) continue;
    table->Size = size;
    changed = true;
  }
  r.Close();
  return changed;
}

// Exact, case-sensitive linear search; this loads the list first if needed.
TTable* TDb::GetTableByName(const QString& TableName) {
  TTableList* list = GetTables();
  if (list == nullptr) return nullptr;
  for (const auto& t : *list)
    if (t->Name == TableName) return t.get();
  return nullptr;
}

// Sums all table sizes; gives 0 when there is no list.
qint64 TDb::DbSize() {
  qint64 sum = 0;
  if (const TTableList* list = GetTables())
    for (const auto& t : *list) sum += t->Size;
  return sum;
}

qint64 TDb::MaxTableSize() {
  qint64 largest = 0;
  if (const TTableList* list = GetTables())
    for (const auto& t : *list) largest = std::max(largest, t->Size);
  return largest;
}
