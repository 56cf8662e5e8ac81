// SPDX-License-Identifier: GPL-3.0-or-later
// The index and foreign-key commands of the schema browser.
#include "ui/main/TSchemaCommands.h"

#include "catalog/TDb.h"
#include "catalog/dialect/KeyDdl.h"
#include "catalog/schema/ForeignKeySql.h"
#include "catalog/schema/IndexSql.h"
#include "catalog/schema/SchemaRandom.h"
#include "catalog/schema/SqliteRebuild.h"
#include "foundation/grid/TStringGrid.h"
#include "platform/Platform.h"
#include "query/TrunSql.h"
#include "ui/dialogs/TnewFk.h"
#include "ui/dialogs/TnewIndex.h"
#include "ui/main/SqliteRebuildConfirm.h"
#include "ui/main/TMain.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCheckBox>

namespace {
// Columns of the indexes grid and the outgoing/incoming keys grids that hold the object's name.
constexpr int kIndexNameCol = 1;
constexpr int kFkConstraintCol = 5;

// An empty list when the catalog returns no columns for the table.
QStringList ColumnNames(TDb& db, const QString& table) {
  QStringList names;
  if (const TColumnList* columns = db.GetColumns(table))
    for (const auto& column : *columns) names << column->name;
  return names;
}

QStringList TableNames(TDb& db) {
  QStringList names;
  if (const TTableList* tables = db.GetTables())
    for (const auto& table : *tables) names << table->Name;
  return names;
}

QStringList KeyColumns(const TFk& fk) {
  QStringList columns;
  // The column of each of the key's Ref entries, in order. DropConstraint uses them with the
  // referenced table to name the key to remove.
  for (int i = 0; i < fk.RefCount(); ++i) columns << fk.Ref(i).column;
  return columns;
}
} // namespace

// --- Indexes ---

void TSchemaCommands::AddIndex() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  // Only a connection whose active flag is 1 is indexed.
  if (!Selected(db, table, false) || db->active != 1) return;
  const QStringList names = ColumnNames(*db, table->Name);
  // A table without columns has nothing to index, so no dialog opens.
  if (names.isEmpty()) return;
  TnewIndex& dialog = IndexDialog();
  dialog.SetColumns(names);
  if (Platform().dialogs().execModal(&dialog) != QDialog::Accepted) return;
  const QStringList checked = dialog.CheckedColumns();
  if (checked.isEmpty()) return;
  // SQLite's ALTER TABLE cannot add a primary key, so the table is rebuilt with the checked
  // columns as its key.
  if (db->isSqLite() && dialog.cbPK->isChecked()) {
    TSqliteTableChange change;
    change.primaryKey = checked;
    if (ConfirmSqliteRebuild(*db, table->Name, change, QStringLiteral("Add index"))) ReloadIndexes();
    return;
  }
  // SchemaRandom supplies the random part of the generated index name.
  const QString statement = SqlAddIndexFor(*db, table->Name, checked, dialog.cbUnique->isChecked(), dialog.cbPK->isChecked(),
                                           SchemaRandom(kIndexNameRandomBound));
  // Indexes are reloaded only when showQuestion returns true.
  if (TrunSql::showQuestion(QStringLiteral("Add index"), statement)) ReloadIndexes();
}

void TSchemaCommands::DropIndex() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  QString name;
  if (!SelectedRow(main_.TablesPage()->Pages()->IndexesGrid(), kIndexNameCol, db, table, name)) return;
  const TIndex* index = db->GetIndexByName(table->Name, name);
  if (!index) return;
  // On SQLite, a primary key index is removed by rebuilding the table with an empty key list.
  if (db->isSqLite() && index->is_primaryKey) {
    TSqliteTableChange change;
    change.primaryKey = QStringList();
    if (ConfirmSqliteRebuild(*db, table->Name, change, QStringLiteral("Drop index"))) ReloadIndexes();
    return;
  }
  const QString statement = GetSqlDropIndex(*db, table->Name, *index);
  // An empty statement means no drop is built for this index, and no question is shown.
  if (statement.isEmpty()) return;
  if (TrunSql::showQuestion(QStringLiteral("Drop index"), statement)) ReloadIndexes();
}

// --- Foreign keys ---

void TSchemaCommands::DropConstraint() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  QString constraint;
  if (!SelectedRow(main_.TablesPage()->Pages()->FkFromGrid(), kFkConstraintCol, db, table, constraint)) return;
  const TFk* fk = db->GetFkByName(constraint);
  if (!fk) return;
  // The name is copied because the reload can free the table record.
  const QString tableName = table->Name;
  const QString title = DropConstraintTitle(*fk);
  if (db->isSqLite() && !fk->fake) {
    // SQLite's ALTER TABLE cannot drop a key: the table is made again without it.
    TSqliteTableChange change;
    change.dropKey = TSqliteKeyDrop{fk->referencedTable, KeyColumns(*fk)};
    // The rebuild targets the key's own table, fk->table, while the reload reselects the table
    // that was selected.
    if (ConfirmSqliteRebuild(*db, fk->table, change, title)) Reload(true, tableName);
    return;
  }
  const QString statement = SqlDropConstraint(*db, *fk);
  if (statement.isEmpty()) return;
  if (TrunSql::showQuestion(title, statement)) Reload(true, tableName);
}

void TSchemaCommands::AddConstraint() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false)) return;
  const QString tableName = table->Name;
  // Whether the key is fake is derived from the catalog's rule for this table. The last two
  // Prepare arguments are always opposites here.
  const bool fake = !db->IsFKCreationAllowedFor(*table);
  TnewFk& dialog = FkDialog();
  dialog.Prepare(*db, tableName, ColumnNames(*db, tableName), TableNames(*db), fake, !fake);
  if (dialog.ShowWithoutAutoCreate()) Reload(true, tableName);
}

void TSchemaCommands::AddColumnWithConstraint() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false)) return;
  const QString tableName = table->Name;
  TnewFk& dialog = FkDialog();
  // A view gets the fake flag and a table the real one.
  dialog.Prepare(*db, tableName, ColumnNames(*db, tableName), TableNames(*db), table->isView(), table->isTable());
  dialog.ShowWithAutoCreate();
  // The reload runs whatever the dialog did, since ShowWithAutoCreate returns nothing to test.
  Reload(true, tableName);
}

void TSchemaCommands::SwapTables(bool incoming) {
  TTablePages* pages = main_.TablesPage()->Pages();
  TDb* db = nullptr;
  TTable* table = nullptr;
  QString constraint;
  if (!SelectedRow(incoming ? pages->FkToGrid() : pages->FkFromGrid(), kFkConstraintCol, db, table, constraint)) return;
  const TFk* fk = db->GetFkByName(constraint);
  if (!fk) return;
  const QString selected = table->Name;
  const QString keyTable = fk->table;
  const QString refTable = fk->referencedTable;
  // The reverse key belongs to the referenced table: a real key only where the catalog
  // allows one for it (not on a view, not on SQLite, whose ALTER TABLE adds no key).
  const TTable* target = db->GetTableByName(refTable);
  // When the referenced table is missing from the catalog, the key is fake only on SQLite.
  const bool fake = target ? !db->IsFKCreationAllowedFor(*target) : db->isSqLite();
  TnewFk& dialog = FkDialog();
  // The dialog opens on the referenced table, and the key's own table is the only target offered.
  // This builds the key in the opposite direction.
  dialog.Prepare(*db, refTable, ColumnNames(*db, refTable), QStringList{keyTable}, fake, !fake);
  if (dialog.ShowWithoutAutoCreate()) Reload(true, selected);
}
