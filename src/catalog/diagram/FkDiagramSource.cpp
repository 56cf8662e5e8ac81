// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/diagram/FkDiagramSource.h"

#include "catalog/TDb.h"

TFkDiagramInput FkDiagramInputFor(TDb& db, const QString& tableName) {
  TFkDiagramInput input;
  input.table = tableName;
  // This stays when the catalog has no such table; the primary key and the description then stay
  // empty too.
  input.objectWord = QStringLiteral("table");
  if (const TTable* table = db.GetTableByName(tableName)) {
    input.objectWord = table->getObjectName();
    input.pkColumns = db.GetPKCsv(*table);
    input.description = table->Description;
  }
  // A null list means no incoming keys. Each incoming key shows the referencing table; outgoing
  // keys below show the referenced one.
  if (const TFkList* incoming = db.GetFks(tableName))
    for (const auto& fk : *incoming)
      input.incoming.push_back({fk->table, fk->columnsCsv(false), fk->referencedColumnCsv(false)});
  for (const TFk* fk : db.GetFksFrom(tableName))
    input.outgoing.push_back({fk->referencedTable, fk->columnsCsv(false), fk->referencedColumnCsv(false)});
  return input;
}
