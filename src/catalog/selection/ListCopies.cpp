// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/ListCopies.h"

#include "catalog/TDb.h"

#include <QStringList>

namespace {
// Separator between the columns of each copied row.
const QString kTab = QStringLiteral("\t");
// CR LF placed before each row after the header.
const QString kLineBreak = QStringLiteral("\r\n");

// For example, table "orders" with key column customer_id gives "orders (customer_id)".
QString KeyText(const QString& table, const TFk& fk) {
  return table + QStringLiteral(" (") + fk.columnsCsv(false) + QLatin1Char(')');
}
} // namespace

// A missing table list gives empty text.
QString TableListCopyText(TDb& db) {
  const TTableList* tables = db.GetTables();
  if (!tables) return {};
  // Loads the keys before the loop, so GetFksFrom and GetFks read loaded keys for each table.
  db.LoadAllFks();  // every table's keys at once, not table by table
  QString text = QStringLiteral("Table\tType\tDescription\tMaster Tables\tDetail Tables");
  for (const auto& table : *tables) {
    QStringList masters;
    // Master Tables lists keys leaving this table, each named by the table it references.
    for (const TFk* fk : db.GetFksFrom(table->Name)) masters << KeyText(fk->referencedTable, *fk);
    QStringList details;
    // Detail Tables lists keys pointing at this table, each named by the table that holds the key.
    if (const TFkList* incoming = db.GetFks(table->Name))
      for (const auto& fk : *incoming) details << KeyText(fk->table, *fk);
    // Every row ends with a tab after its Detail Tables field.
    text += kLineBreak + table->Name + kTab + table->getObjectName() + kTab + table->Description + kTab +
            masters.join(QStringLiteral(", ")) + kTab + details.join(QStringLiteral(", ")) + kTab;
  }
  return text;
}

// Size is the definition's length in QString characters.
QString RoutineListCopyText(const TFunctionList& routines) {
  QString text = QStringLiteral("Function\tType\tSize");
  for (const auto& routine : routines)
    text += kLineBreak + routine->Name + kTab + routine->FncType + kTab + QString::number(routine->Definition.size());
  return text;
}

// Each name goes through the connection's column quoting, so the result can be pasted into that
// engine's SQL.
QString CopyColumnsText(const TDb& db, const TColumnList& columns) {
  QStringList names;
  for (const auto& column : columns) names << db.fCol(column->name);
  return names.join(QStringLiteral(", "));
}
