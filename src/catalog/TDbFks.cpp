// SPDX-License-Identifier: GPL-3.0-or-later
// The foreign keys of a connection's tables, real and virtual.
#include "catalog/CatalogRows.h"
#include "catalog/KeyCatalogSql.h"
#include "catalog/KeyRows.h"
#include "catalog/PostgresCatalogSql.h"
#include "catalog/SqliteFks.h"
#include "catalog/TDb.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

#include <set>

namespace {
// The incoming keys of every table, in the table list's order, each list once.
std::vector<const TFkList*> EveryKeyList(TDb& db) {
  std::vector<const TFkList*> lists;
  db.LoadAllFks();  // every table's keys at once, not one table after another
  const TTableList* tables = db.GetTables();
  if (tables == nullptr) return lists;
  std::set<const TFkList*> seen;
  for (const auto& t : *tables) {
    const TFkList* incoming = db.GetFks(t->Name);
    if (incoming != nullptr && seen.insert(incoming).second) lists.push_back(incoming);
  }
  // Then the keys to tables the catalog does not list (another schema, a dropped table).
  if (db.fks)
    for (const auto& [name, list] : db.fks->Lists())
      if (seen.insert(&list).second) lists.push_back(&list);
  return lists;
}
} // namespace

TKeyRows TDb::ReadSchemaKeyRows(ISqlRunner& r, const std::function<void(ISqlRunner&)>& open) {
  TKeyRows rows;
  switch (Engine()) {
    case TEngine::MySql:
      // MariaDB's InnoDB dictionary lists the keys without opening every table, where the
      // account may read it; the first failure says it may not, without a box.
      if (innoDbKeys.value_or(true) && HasInnoDbKeyViews(r.ServerVersion())) {
        try {
          rows = ReadInnoDbKeyRows(r, open);
          innoDbKeys = true;
          return rows;
        } catch (const ESqlError& e) {
          if (innoDbKeys.has_value()) throw;
          innoDbKeys = false;
          Log().AddErrorLine(e.Message());
        }
      }
      r.SetText(MySqlFksSql());
      break;
    case TEngine::MsSql:
      r.SetText(MsSqlFksSql());
      break;
    case TEngine::Postgres:
      r.SetText(PostgresFksSql(fValue(PostgresSchema(*this))));
      break;
    case TEngine::Sqlite:
    case TEngine::Firebird:
      r.SetText(NoFksSql());
      break;
  }
  open(r);
  AppendKeyRows(r, rows);
  return rows;
}

bool TDb::ReadTableKeyRows(const QString& TableName, TKeyRows& rows) {
  ISqlRunner& r = CatalogRunner();
  switch (Engine()) {
    case TEngine::MySql: {
      r.SetText(MySqlTablesFksSql({fValue(TableName)}));
      r.Open();
      AppendKeyRows(r, rows);
      if (!keysByTable) return false;  // every key came while the statement ran
      r.SetText(MySqlReferencingTablesSql(fValue(TableName)));
      r.Open();
      QStringList referencing;
      for (r.First(); !r.Eof(); r.Next()) referencing << fValue(CatalogText(r, QStringLiteral("TABLE_NAME")));
      if (!keysByTable) return false;
      if (!referencing.isEmpty()) {
        r.SetText(MySqlIncomingFksSql(fValue(TableName), referencing));
        r.Open();
        AppendKeyRows(r, rows);
      }
      return true;
    }
    case TEngine::MsSql:
      r.SetText(MsSqlTableFksSql(fValue(TableName)));
      r.Open();
      AppendKeyRows(r, rows);
      return keysByTable;
    case TEngine::Postgres:  // read for the whole schema: never table by table
    case TEngine::Sqlite:
    case TEngine::Firebird:
      return false;
  }
  return false;
}

void TDb::LoadTableFks(const QString& TableName) {
  if (keysOfTables.contains(TableName) || !CatalogConnected()) return;
  TKeyRows rows;
  if (!ReadTableKeyRows(TableName, rows)) return;
  const bool fresh = !fks;
  if (fresh) fks = std::make_unique<TCatalogMap<TFk>>();
  auto loaded = KeyMapOfRows(rows);
  MergeKeys(*fks, *loaded, false);
  if (fresh)
    addFakeFks();  // every virtual key, once
  else
    DropVirtualDuplicates(*fks);
  keysOfTables.insert(TableName);
}

void TDb::InstallSchemaKeys(std::unique_ptr<TCatalogMap<TFk>> loaded) {
  keysByTable = false;
  keysOfTables.clear();
  if (!fks) {
    fks = std::move(loaded);
    addFakeFks();
    return;
  }
  MergeKeys(*fks, *loaded, true);
  DropVirtualDuplicates(*fks);
}

void TDb::LoadAllFks() {
  if (!keysByTable) return;
  try {
    if (!CatalogConnected()) return;
    InstallSchemaKeys(KeyMapOfRows(ReadSchemaKeyRows(CatalogRunner(), [](ISqlRunner& r) { r.Open(); })));
  } catch (const std::exception& e) {
    LogCatalogFailure(e);  // the keys read table by table stay
  }
}

TFkList* TDb::GetFks(const QString& TableName) {
  if (isSqLite()) return GetFksFromSQLite(TableName);
  if (keysByTable) {
    // The schema's keys are on their way: this table's alone, now.
    try {
      LoadTableFks(TableName);
    } catch (const std::exception& e) {
      LogCatalogFailure(e);
    }
    return fks ? fks->Find(TableName) : nullptr;
  }
  if (!fks) {
    try {
      if (!CatalogConnected()) return nullptr;
      fks = KeyMapOfRows(ReadSchemaKeyRows(CatalogRunner(), [](ISqlRunner& r) { r.Open(); }));
    } catch (const std::exception& e) {
      // The keys stay empty until they are discarded; nothing is shown.
      fks = std::make_unique<TCatalogMap<TFk>>();
      LogCatalogFailure(e);
      return nullptr;
    }
    addFakeFks();
  }
  return fks->Find(TableName);
}

TFkList* TDb::GetFksFromSQLite(const QString& TableName) {
  if (!fks) {
    try {
      if (!CatalogConnected()) return nullptr;
      // Every table's keys in one statement, once for the whole catalog.
      QHash<QString, QString> tableNames;
      if (const TTableList* tables = GetTables())
        for (const auto& t : *tables) tableNames.insert(t->Name.toLower(), t->Name);
      fks = ReadSqliteFks(CatalogRunner(), tableNames);
    } catch (const std::exception& e) {
      fks = std::make_unique<TCatalogMap<TFk>>();
      LogCatalogFailure(e);
      return nullptr;
    }
    addFakeFks();
  }
  if (TFkList* list = fks->Find(TableName)) return list;
  return &fks->Ensure(TableName);
}

QList<TFk*> TDb::GetFksFrom(const QString& TableName) {
  QList<TFk*> result;
  if (keysByTable && !isSqLite()) {
    // One table's keys; the lists by name (the table list's order needs every table).
    GetFks(TableName);
    if (fks)
      for (const auto& [name, incoming] : fks->Lists())
        for (const auto& fk : incoming)
          if (fk->table == TableName) result.append(fk.get());
    return result;
  }
  for (const TFkList* incoming : EveryKeyList(*this))
    for (const auto& fk : *incoming)
      if (fk->table == TableName) result.append(fk.get());
  return result;
}

bool TDb::ExistsFkFrom(const QString& TableName) { return !GetFksFrom(TableName).isEmpty(); }

TFk* TDb::GetFkByName(const QString& ConstraintName) {
  for (const TFkList* incoming : EveryKeyList(*this))
    for (const auto& fk : *incoming)
      if (fk->constraint == ConstraintName) return fk.get();
  return nullptr;
}

QString TDb::GenerateNiceFkColumn(const QString& TableName, const QString& ColumnName) {
  QString proposal = TableName + QLatin1Char('_') + ColumnName;
  if (const TFkList* incoming = GetFks(TableName)) {
    for (const auto& fk : *incoming) {
      if (fk->fake) continue;
      for (int i = 0; i < fk->RefCount(); ++i)
        if (fk->Ref(i).referencedColumn == ColumnName) proposal = fk->Ref(i).column;
    }
  }
  return proposal;
}

bool TDb::IsFKCreationAllowedFor(const TTable& Table) const { return !Table.isView() && !isSqLite(); }
