// SPDX-License-Identifier: GPL-3.0-or-later
// The table and column commands of the schema browser.
#include "ui/main/TSchemaCommands.h"

#include "catalog/TDb.h"
#include "catalog/dialect/ColumnDdl.h"
#include "catalog/dialect/DefaultValue.h"
#include "catalog/dialect/KeyDdl.h"
#include "catalog/schema/ColumnEditScript.h"
#include "catalog/schema/DuplicateFilter.h"
#include "catalog/schema/SqliteRebuild.h"
#include "catalog/schema/TableSql.h"
#include "data/widgets/TInputMemoBox.h"
#include "foundation/Dialogs.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "query/TrunSql.h"
#include "ui/dialogs/TnewColumn.h"
#include "ui/main/SqliteRebuildConfirm.h"
#include "ui/main/TMain.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Loads the combo from the computed defaults; when itemIndex is negative (e.g. -1) the edit text
// is left empty instead of showing an item.
void FillDefaultBox(QComboBox& box, const TDefaultItems& defaults) {
  box.clear();
  box.addItems(defaults.items);
  box.setCurrentIndex(defaults.itemIndex);
  box.setEditText(defaults.itemIndex >= 0 ? defaults.items.at(defaults.itemIndex) : QString());
}
} // namespace

// --- Tables ---

void TSchemaCommands::CreateTable() {
  TDb* db = main_.GetSelectedDb();
  // Only a record whose active value is exactly 1 can get a new table.
  if (!db || db->active != 1) return;
  QString name;
  if (!Platform().dialogs().inputQuery(QStringLiteral("Name of new table"), QStringLiteral("Please type name"), name) || name.isEmpty())
    return;
  // The reload selects the typed name whether or not the statement ran.
  TrunSql::showQuestion(QStringLiteral("Create new table: ") + name, SqlCreateTable(*db, name));
  Reload(true, name);
}

void TSchemaCommands::RenameTable() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false)) return;
  const QString oldName = table->Name;
  QString newName = oldName;
  if (!Platform().dialogs().inputQuery(QStringLiteral("Rename table"), QStringLiteral("Please type name"), newName)) return;
  if (newName.isEmpty() || newName == oldName) return;
  const bool ran = TrunSql::showQuestion(QStringLiteral("rename table ") + oldName + QStringLiteral(" => ") + newName,
                                         SqlRenameTable(*db, oldName, newName));
  // The reload selects the new name only when the rename ran; e.g. renaming "a" to "b" and
  // declining keeps "a" selected.
  Reload(true, ran ? newName : oldName);
}

void TSchemaCommands::DropTable() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false)) return;
  // No name is given to the reload, since the table may no longer exist.
  TrunSql::showQuestion(DropTableTitle(*table), SqlDropTable(*db, *table));
  Reload(true);
}

void TSchemaCommands::EditComment() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  // Comments are not edited on SQLite: the command returns at once.
  if (!Selected(db, table, false) || db->isSqLite()) return;
  QString text = table->Description;
  if (!InputMemoBoxDialog().InputMemoQuery(table->getObjectName() + QLatin1Char(' ') + table->Name, QStringLiteral("Change comment:"), text))
    return;
  // An empty statement from the dialect means there is nothing to run.
  const QString statement = db->GetSqlDescription(*table, text);
  if (statement.isEmpty()) return;
  try {
    TrunSql::Exec(statement, *db);
  } catch (const ESqlError&) {
    return;  // logged and shown by the runner; the comment stays as it was
  }
  // The local record and the grid are updated only after Exec returned without throwing.
  table->Description = text;
  main_.TablesGridClick();
}

// --- Columns ---

void TSchemaCommands::AddColumn() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, true)) return;
  // The name is copied before the dialog so the reload gets a string independent of the table
  // record.
  const QString tableName = table->Name;
  // The dialog is shared (a reference), so every field is reset here: empty name, the type
  // proposed for the dialect, nullable checked and defaults with no current value.
  TnewColumn& dialog = ColumnDialog();
  dialog.setWindowTitle(QStringLiteral("Create new column"));
  dialog.lblTable->setText(table->Name);
  dialog.edtName->clear();
  dialog.edtType->setText(NewColumnType(*db));
  dialog.cbNullAble->setChecked(true);
  FillDefaultBox(*dialog.cbbDefaultValue, fillDefaultItems(*db, QString(), QString()));
  if (Platform().dialogs().execModal(&dialog) != QDialog::Accepted) return;
  const QString name = dialog.edtName->text();
  // An accepted dialog with an empty name runs nothing.
  if (name.isEmpty()) return;
  TrunSql::showQuestion(QStringLiteral("Add column ") + name,
                        SqlAddColumn(*db, table->Name, name, dialog.edtType->text(), dialog.cbNullAble->isChecked(),
                                     dialog.cbbDefaultValue->currentText()));
  Reload(true, tableName);
}

void TSchemaCommands::EditColumn(const QString& columnName) {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, true)) return;
  const QString tableName = table->Name;
  // The column is looked up by name in the copied table name; an unknown column ends the command.
  const TColumn* column = db->GetColumnByName(tableName, columnName);
  if (!column) return;
  TnewColumn& dialog = ColumnDialog();
  dialog.setWindowTitle(QStringLiteral("Edit column"));
  dialog.lblTable->setText(tableName);
  dialog.edtName->setText(column->name);
  dialog.edtType->setText(column->columnType);
  dialog.cbNullAble->setChecked(column->isNullable);
  const TDefaultItems defaults = fillDefaultItems(*db, column->defaultValue, column->extra);
  FillDefaultBox(*dialog.cbbDefaultValue, defaults);
  if (Platform().dialogs().execModal(&dialog) != QDialog::Accepted) return;
  const QString newName = dialog.edtName->text();
  if (newName.isEmpty()) return;
  const QString newType = dialog.edtType->text();
  const bool nullable = dialog.cbNullAble->isChecked();
  const QString defaultCombo = dialog.cbbDefaultValue->currentText();
  if (db->isSqLite()) {
    // Mirrors FillDefaultBox's edit text, so an untouched combo compares equal; with itemIndex -1
    // the old default is empty and a blank combo counts as unchanged.
    const QString oldDefault = defaults.itemIndex >= 0 ? defaults.items.at(defaults.itemIndex) : QString();
    const bool definitionChanged = newType != column->columnType || nullable != column->isNullable || defaultCombo != oldDefault;
    // On SQLite a rename together with a definition change is refused; only one of the two can be
    // done per edit.
    if (definitionChanged && newName != column->name) {
      DlgSprava(QStringLiteral("SQLite changes a column's name and its definition in two steps: please rename the column first."));
      return;
    }
    // A definition change on SQLite goes through the table rebuild, which is confirmed separately;
    // the reload follows only when it ran.
    if (definitionChanged) {
      TSqliteTableChange change;
      change.column = TSqliteColumnChange{column->name, newType, nullable, defaultCombo};
      if (ConfirmSqliteRebuild(*db, tableName, change, QStringLiteral("Change column"))) Reload(false, tableName);
      return;
    }
  }
  // Other dialects, and a pure rename on SQLite, use the column edit script; the reload follows
  // only when it ran.
  const QString script = ColumnEditScript(*db, *column, newName, newType, nullable, defaultCombo);
  if (TrunSql::showQuestion(QStringLiteral("Change column"), script)) Reload(false, tableName);
}

void TSchemaCommands::DropColumn() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  QString column;
  if (!SelectedColumn(db, table, column, true)) return;
  const QString tableName = table->Name;
  // The table is reloaded only when the drop ran.
  if (TrunSql::showQuestion(QStringLiteral("Drop column ") + tableName + QLatin1Char('.') + column, getSqlDropColumn(*db, tableName, column)))
    Reload(true, tableName);
}

void TSchemaCommands::AddPrimaryKey() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  QString column;
  if (!SelectedColumn(db, table, column, true)) return;
  const QString tableName = table->Name;
  const QString title = QStringLiteral("Create primary key for ") + tableName + QLatin1Char('.') + column;
  TSqliteTableChange change;
  // The key is the single selected column; on SQLite the change goes into a table rebuild.
  change.primaryKey = QStringList{column};
  const bool ran = db->isSqLite() ? ConfirmSqliteRebuild(*db, tableName, change, title)
                                  : TrunSql::showQuestion(title, GetSqlAddPK(*db, tableName, db->fCol(column)));
  if (ran) Reload(true, tableName);
}

void TSchemaCommands::DeletePrimaryKey() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, true)) return;
  const QString tableName = table->Name;
  const QString title = QStringLiteral("Delete primary key for ") + tableName;
  TSqliteTableChange change;
  // An empty column list is set as the primary key for the SQLite rebuild.
  change.primaryKey = QStringList();
  const bool ran = db->isSqLite() ? ConfirmSqliteRebuild(*db, tableName, change, title)
                                  : TrunSql::showQuestion(title, GetSqlDropPK(*db, tableName));
  if (ran) Reload(true, tableName);
}

void TSchemaCommands::FindDuplicates() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  QString column;
  if (!SelectedColumn(db, table, column, false)) return;
  TTablePages* pages = main_.TablesPage()->Pages();
  // The Data page is brought forward only when its tab is visible; the filter is still applied
  // otherwise.
  if (pages->PageVisible(pages->DataPage())) pages->setCurrentWidget(pages->DataPage());
  // No SQL runs here: the duplicate filter goes to the data grid's hook, and nothing happens when
  // no hook is set.
  if (main_.Hooks().applyDataFilter) main_.Hooks().applyDataFilter(SqlDuplicateFilter(*db, table->Name, column));
}
