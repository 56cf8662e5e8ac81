// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/diagram/SchemaPageSource.h"

#include "catalog/TDb.h"

namespace {
bool OwnTable(const QString& name) {
  return name == QLatin1String("_export_temp") || name == QLatin1String("_fake_fk") ||
         name == QLatin1String("_fake_fk_ref");
}

// The columns with their descriptions in `table`; the plain columns when it is not in the
// catalog.
QString Described(TDb& db, const TTable* table, const QString& columns) {
  return table != nullptr ? db.ColumnsCsvAddDesc(*table, columns) : columns;
}

QString DescriptionOf(const TTable* table) { return table != nullptr ? table->Description : QString(); }

// `self` is the listed table; `other` the table on the key's other side.
TSchemaPageRef Ref(TDb& db, const TFk& fk, const TTable& self, bool incoming) {
  const QString otherName = incoming ? fk.table : fk.referencedTable;
  const TTable* other = db.GetTableByName(otherName);
  const TTable* referencing = incoming ? other : &self;
  const TTable* referenced = incoming ? &self : other;
  TSchemaPageRef r;
  r.id = otherName;
  r.desc = DescriptionOf(other);
  r.fk = fk.constraint;
  r.cols = fk.columnsCsv(false);
  r.colsr = fk.referencedColumnCsv(false);
  r.colsDesc = Described(db, referencing, r.cols);
  r.colsrDesc = Described(db, referenced, r.colsr);
  return r;
}
}  // namespace

std::vector<TSchemaPageTable> SchemaPageTables(TDb& db) {
  std::vector<TSchemaPageTable> result;
  const TTableList* tables = db.GetTables();
  if (tables == nullptr) return result;
  db.LoadAllFks();  // every table's keys at once, not table by table
  for (const auto& table : *tables) {
    if (OwnTable(table->Name)) continue;
    TSchemaPageTable entry;
    entry.id = table->Name;
    entry.desc = table->Description;
    if (const TFkList* incoming = db.GetFks(table->Name))
      for (const auto& fk : *incoming) entry.refs.push_back(Ref(db, *fk, *table, true));
    for (const TFk* fk : db.GetFksFrom(table->Name)) entry.refsr.push_back(Ref(db, *fk, *table, false));
    result.push_back(std::move(entry));
  }
  return result;
}
