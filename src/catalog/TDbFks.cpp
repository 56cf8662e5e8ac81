// SPDX-License-Identifier: GPL-3.0-or-later
// The foreign keys of a connection's tables, real and virtual.
#include "catalog/CatalogRows.h"
#include "catalog/KeyCatalogSql.h"
#include "catalog/PostgresCatalogSql.h"
#include "catalog/SqliteFks.h"
#include "catalog/TDb.h"

#include "foundation/sql/ISqlRunner.h"

#include <set>

namespace {
// The last key of the list with that constraint name and referencing table, or nullptr.
TFk* FindKey(TFkList& list, const QString& constraint, const QString& table) {
  TFk* found = nullptr;
  for (const auto& fk : list)
    if (fk->constraint == constraint && fk->table == table) found = fk.get();
  return found;
}
// The incoming keys of every table, in the table list's order, each list once.
std::vector<const TFkList*> EveryKeyList(TDb& db) {
  std::vector<const TFkList*> lists;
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

// Every key the catalog statement lists, under its referenced table.
std::unique_ptr<TCatalogMap<TFk>> ReadKeys(ISqlRunner& r) {
  auto loaded = std::make_unique<TCatalogMap<TFk>>();
  for (r.First(); !r.Eof(); r.Next()) {
    const QString table = CatalogText(r, QStringLiteral("TABLE_NAME"));
    const QString constraint = CatalogText(r, QStringLiteral("CONSTRAINT_NAME"));
    TFkList& list = loaded->Ensure(CatalogText(r, QStringLiteral("REFERENCED_TABLE_NAME")));
    TFk* fk = FindKey(list, constraint, table);
    if (fk == nullptr) {
      auto created = std::make_unique<TFk>();
      created->table = table;
      created->referencedTable = CatalogText(r, QStringLiteral("REFERENCED_TABLE_NAME"));
      created->constraint = constraint;
      created->onUpdate = CatalogText(r, QStringLiteral("UPDATE_RULE"));
      created->onDelete = CatalogText(r, QStringLiteral("DELETE_RULE"));
      fk = created.get();
      list.push_back(std::move(created));
    }
    fk->AddRef(CatalogText(r, QStringLiteral("COLUMN_NAME")), CatalogText(r, QStringLiteral("REFERENCED_COLUMN_NAME")));
  }
  return loaded;
}
} // namespace

TFkList* TDb::GetFks(const QString& TableName) {
  if (isSqLite()) return GetFksFromSQLite(TableName);
  if (!fks) {
    try {
      if (!CatalogConnected()) return nullptr;
      ISqlRunner& r = CatalogRunner();
      if (isMsSql())
        r.SetText(MsSqlFksSql());
      else if (isMySql())
        r.SetText(MySqlFksSql());
      else if (isPostgres())
        r.SetText(PostgresFksSql(fValue(PostgresSchema(*this))));
      else
        r.SetText(NoFksSql());
      r.Open();
      fks = ReadKeys(r);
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
