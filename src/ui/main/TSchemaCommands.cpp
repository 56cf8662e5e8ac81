#include "ui/main/TSchemaCommands.h"

#include "catalog/TDb.h"
#include "catalog/dialect/ColumnDdl.h"
#include "catalog/dialect/DefaultValue.h"
#include "catalog/dialect/KeyDdl.h"
#include "catalog/schema/ColumnEditScript.h"
#include "catalog/schema/DuplicateFilter.h"
#include "catalog/schema/ForeignKeySql.h"
#include "catalog/schema/IndexSql.h"
#include "catalog/schema/SchemaRandom.h"
#include "catalog/schema/SqliteRebuild.h"
#include "catalog/schema/TableSql.h"
#include "data/widgets/TInputMemoBox.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "query/TrunSql.h"
#include "ui/dialogs/TnewColumn.h"
#include "ui/dialogs/TnewFk.h"
#include "ui/dialogs/TnewIndex.h"
#include "ui/main/TMain.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kIndexNameCol = 1;
constexpr int kFkConstraintCol = 5;

void FillDefaultBox(QComboBox& box, const TDefaultItems& defaults) {
  box.clear();
  box.addItems(defaults.items);
  box.setCurrentIndex(defaults.itemIndex);
  box.setEditText(defaults.itemIndex >= 0 ? defaults.items.at(defaults.itemIndex) : QString());
}

// SQLite: what its ALTER TABLE cannot do is done by rebuilding the table. The whole script
// is confirmed; true when it ran and was committed.
bool ConfirmSqliteRebuild(TDb& db, const QString& table, const TSqliteTableChange& change, const QString& title) {
  const TSqliteRebuild rebuild = SqliteRebuildScript(db, table, change);
  if (!rebuild.problem.isEmpty()) {
    DlgChyba(rebuild.problem);
    return false;
  }
  const std::optional<QString> confirmed = TrunSql::Ask(title, rebuild.script);
  if (!confirmed) return false;
  const QString problem = RunSqliteRebuild(db, *confirmed);
  if (problem.isEmpty()) return true;
  DlgChyba(problem);
  return false;
}
} // namespace

TSchemaCommands::TSchemaCommands(TMain& main) : QObject(&main), main_(main) {}

TSchemaCommands::~TSchemaCommands() = default;

void TSchemaCommands::Install() {
  using I = TSchemaItem;
  const std::vector<std::pair<I, void (TSchemaCommands::*)()>> items = {
      {I::CreateTable, &TSchemaCommands::CreateTable},       {I::RenameObject, &TSchemaCommands::RenameTable},
      {I::DropObject, &TSchemaCommands::DropTable},          {I::AddColumn, &TSchemaCommands::AddColumn},
      {I::ColumnDrop, &TSchemaCommands::DropColumn},         {I::AddPrimaryKey, &TSchemaCommands::AddPrimaryKey},
      {I::DeletePrimaryKey, &TSchemaCommands::DeletePrimaryKey}, {I::ColumnDuplicates, &TSchemaCommands::FindDuplicates},
      {I::AddIndex, &TSchemaCommands::AddIndex},             {I::DropIndex, &TSchemaCommands::DropIndex},
      {I::DropConstraint, &TSchemaCommands::DropConstraint}, {I::AddConstraint, &TSchemaCommands::AddConstraint},
      {I::AddColumnWithConstraint, &TSchemaCommands::AddColumnWithConstraint}, {I::RenameRoutine, &TSchemaCommands::RenameRoutine},
      {I::DropRoutine, &TSchemaCommands::DropRoutine}};
  for (const auto& [item, command] : items) main_.SetSchemaCommandHook(item, [this, command = command] { (this->*command)(); });
  main_.TablesPage()->SetCreateTableHook([this] { CreateTable(); });
  TTablePages* pages = main_.TablesPage()->Pages();
  pages->SetNameClickHook([this] { RenameTable(); });
  pages->SetCommentClickHook([this] { EditComment(); });
  pages->SetColumnDoubleClickHook([this](const QString& column) { EditColumn(column); });
  pages->SetAddFkHook([this] { AddConstraint(); });
}

void TSchemaCommands::SetAddNewByAiHook(const std::function<void()>& hook) { main_.TablesPage()->Pages()->SetAddFkByAiHook(hook); }

void TSchemaCommands::SetCreateTablesByAiHook(const std::function<void()>& hook) { main_.TablesPage()->SetCreateTablesByAiHook(hook); }

TnewColumn& TSchemaCommands::ColumnDialog() {
  if (!columnDialog_) columnDialog_ = new TnewColumn(&main_);
  return *columnDialog_;
}

TnewIndex& TSchemaCommands::IndexDialog() {
  if (!indexDialog_) indexDialog_ = new TnewIndex(&main_);
  return *indexDialog_;
}

TnewFk& TSchemaCommands::FkDialog() {
  if (!fkDialog_) fkDialog_ = new TnewFk(&main_);
  return *fkDialog_;
}

bool TSchemaCommands::Selected(TDb*& db, TTable*& table, bool tablesOnly) {
  db = main_.GetSelectedDb();
  table = main_.GetSelectedTable();
  return db && table && !(tablesOnly && table->isView());
}

void TSchemaCommands::Reload(bool window, const QString& select) {
  // `select` may be the name held by a table record that the reload frees: keep a copy.
  const QString name = select;  // NOLINT(performance-unnecessary-copy-initialization)
  main_.RefreshTables(window);
  TDb* db = main_.GetSelectedDb();
  if (!name.isEmpty() && db && db->tables && db->GetTableByName(name)) main_.SelectTable(name);
}

void TSchemaCommands::ReloadIndexes() {
  if (TDb* db = main_.GetSelectedDb()) {
    db->indexes.reset();
    db->Columns.reset();
  }
  main_.TablesGridClick();
  TTablePages* pages = main_.TablesPage()->Pages();
  pages->setCurrentWidget(pages->IndexesPage());
}

// --- Tables ---

void TSchemaCommands::CreateTable() {
  TDb* db = main_.GetSelectedDb();
  if (!db || db->active != 1) return;
  QString name;
  if (!Platform().dialogs().inputQuery(QStringLiteral("Name of new table"), QStringLiteral("Please type name"), name) || name.isEmpty())
    return;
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
  Reload(true, ran ? newName : oldName);
}

void TSchemaCommands::DropTable() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false)) return;
  TrunSql::showQuestion(DropTableTitle(*table), SqlDropTable(*db, *table));
  Reload(true);
}

void TSchemaCommands::EditComment() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false) || db->isSqLite()) return;
  QString text = table->Description;
  if (!InputMemoBoxDialog().InputMemoQuery(table->getObjectName() + QLatin1Char(' ') + table->Name, QStringLiteral("Change comment:"), text))
    return;
  const QString statement = db->GetSqlDescription(*table, text);
  if (statement.isEmpty()) return;
  try {
    TrunSql::Exec(statement, *db);
  } catch (const ESqlError&) {
    return;  // logged and shown by the runner; the comment stays as it was
  }
  table->Description = text;
  main_.TablesGridClick();
}

// --- Columns ---

void TSchemaCommands::AddColumn() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, true)) return;
  const QString tableName = table->Name;
  TnewColumn& dialog = ColumnDialog();
  dialog.setWindowTitle(QStringLiteral("Create new column"));
  dialog.lblTable->setText(table->Name);
  dialog.edtName->clear();
  dialog.edtType->setText(NewColumnType(*db));
  dialog.cbNullAble->setChecked(true);
  FillDefaultBox(*dialog.cbbDefaultValue, fillDefaultItems(*db, QString(), QString()));
  if (Platform().dialogs().execModal(&dialog) != QDialog::Accepted) return;
  const QString name = dialog.edtName->text();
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
    const QString oldDefault = defaults.itemIndex >= 0 ? defaults.items.at(defaults.itemIndex) : QString();
    const bool definitionChanged = newType != column->columnType || nullable != column->isNullable || defaultCombo != oldDefault;
    if (definitionChanged && newName != column->name) {
      DlgSprava(QStringLiteral("SQLite changes a column's name and its definition in two steps: please rename the column first."));
      return;
    }
    if (definitionChanged) {
      if (ConfirmSqliteRebuild(*db, tableName, {TSqliteColumnChange{column->name, newType, nullable, defaultCombo}, std::nullopt},
                               QStringLiteral("Change column")))
        Reload(false, tableName);
      return;
    }
  }
  const QString script = ColumnEditScript(*db, *column, newName, newType, nullable, defaultCombo);
  if (TrunSql::showQuestion(QStringLiteral("Change column"), script)) Reload(false, tableName);
}

void TSchemaCommands::DropColumn() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, true)) return;
  const TColumn* selected = main_.GetSelectedColumn();
  if (!selected) return;
  const QString column = selected->name;
  const QString tableName = table->Name;
  if (TrunSql::showQuestion(QStringLiteral("Drop column ") + tableName + QLatin1Char('.') + column, getSqlDropColumn(*db, tableName, column)))
    Reload(true, tableName);
}

void TSchemaCommands::AddPrimaryKey() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, true)) return;
  const TColumn* selected = main_.GetSelectedColumn();
  if (!selected) return;
  const QString column = selected->name;
  const QString tableName = table->Name;
  const QString title = QStringLiteral("Create primary key for ") + tableName + QLatin1Char('.') + column;
  const bool ran = db->isSqLite() ? ConfirmSqliteRebuild(*db, tableName, {std::nullopt, QStringList{column}}, title)
                                  : TrunSql::showQuestion(title, GetSqlAddPK(*db, tableName, db->fCol(column)));
  if (ran) Reload(true, tableName);
}

void TSchemaCommands::DeletePrimaryKey() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, true)) return;
  const QString tableName = table->Name;
  const QString title = QStringLiteral("Delete primary key for ") + tableName;
  const bool ran = db->isSqLite() ? ConfirmSqliteRebuild(*db, tableName, {std::nullopt, QStringList()}, title)
                                  : TrunSql::showQuestion(title, GetSqlDropPK(*db, tableName));
  if (ran) Reload(true, tableName);
}

void TSchemaCommands::FindDuplicates() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false)) return;
  const TColumn* selected = main_.GetSelectedColumn();
  if (!selected) return;
  const QString column = selected->name;
  TTablePages* pages = main_.TablesPage()->Pages();
  if (pages->PageVisible(pages->DataPage())) pages->setCurrentWidget(pages->DataPage());
  if (main_.Hooks().applyDataFilter) main_.Hooks().applyDataFilter(SqlDuplicateFilter(*db, table->Name, column));
}

// --- Indexes ---

void TSchemaCommands::AddIndex() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false) || db->active != 1) return;
  const TColumnList* columns = db->GetColumns(table->Name);
  if (!columns) return;
  QStringList names;
  for (const auto& column : *columns) names << column->name;
  TnewIndex& dialog = IndexDialog();
  dialog.SetColumns(names);
  if (Platform().dialogs().execModal(&dialog) != QDialog::Accepted) return;
  const QStringList checked = dialog.CheckedColumns();
  if (checked.isEmpty()) return;
  if (db->isSqLite() && dialog.cbPK->isChecked()) {
    if (ConfirmSqliteRebuild(*db, table->Name, {std::nullopt, checked}, QStringLiteral("Add index"))) ReloadIndexes();
    return;
  }
  const QString statement = SqlAddIndexFor(*db, table->Name, checked, dialog.cbUnique->isChecked(), dialog.cbPK->isChecked(),
                                           SchemaRandom(kIndexNameRandomBound));
  if (TrunSql::showQuestion(QStringLiteral("Add index"), statement)) ReloadIndexes();
}

void TSchemaCommands::DropIndex() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false)) return;
  const TStringGrid& grid = main_.TablesPage()->Pages()->IndexesGrid();
  if (grid.CurrentRow() < 1) return;
  const TIndex* index = db->GetIndexByName(table->Name, grid.Cell(kIndexNameCol, grid.CurrentRow()));
  if (!index) return;
  if (db->isSqLite() && index->is_primaryKey) {
    if (ConfirmSqliteRebuild(*db, table->Name, {std::nullopt, QStringList()}, QStringLiteral("Drop index"))) ReloadIndexes();
    return;
  }
  const QString statement = GetSqlDropIndex(*db, table->Name, *index);
  if (statement.isEmpty()) return;
  if (TrunSql::showQuestion(QStringLiteral("Drop index"), statement)) ReloadIndexes();
}

// --- Foreign keys ---

void TSchemaCommands::DropConstraint() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false)) return;
  const TStringGrid& grid = main_.TablesPage()->Pages()->FkFromGrid();
  if (grid.CurrentRow() < 1) return;
  const TFk* fk = db->GetFkByName(grid.Cell(kFkConstraintCol, grid.CurrentRow()));
  if (!fk) return;
  const QString statement = SqlDropConstraint(*db, *fk);
  if (statement.isEmpty()) return;
  const QString tableName = table->Name;
  if (TrunSql::showQuestion(DropConstraintTitle(*fk), statement)) Reload(true, tableName);
}

namespace {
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
} // namespace

void TSchemaCommands::AddConstraint() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  if (!Selected(db, table, false)) return;
  const QString tableName = table->Name;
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
  dialog.Prepare(*db, tableName, ColumnNames(*db, tableName), TableNames(*db), table->isView(), table->isTable());
  dialog.ShowWithAutoCreate();
  Reload(true, tableName);
}

// --- Routines ---

void TSchemaCommands::RenameRoutine() {
  TDb* db = main_.GetSelectedDb();
  const TFunction* fnc = main_.GetSelectedFunction();
  if (!db || !fnc) return;
  const QString oldName = fnc->Name;
  QString newName = oldName;
  if (!Platform().dialogs().inputQuery(QStringLiteral("Rename ") + fnc->getObjectName().toUpper(), QStringLiteral("Please type name"), newName))
    return;
  if (newName.isEmpty() || newName == oldName) return;
  if (db->isMySql() && fnc->IsTrigger()) {
    DlgSprava(QStringLiteral("A trigger cannot be renamed on MySQL: the server does not keep triggers in mysql.proc. "
                             "Drop it and create it again under the new name."));
    return;
  }
  TrunSql::showQuestion(QStringLiteral("rename function ") + oldName + QStringLiteral(" => ") + newName, db->getSqlRename(*fnc, newName));
  main_.RefreshFunctions(true);
}

void TSchemaCommands::DropRoutine() {
  TDb* db = main_.GetSelectedDb();
  const TFunction* fnc = main_.GetSelectedFunction();
  if (!db || !fnc) return;
  TrunSql::showQuestion(QStringLiteral("Drop ") + fnc->Name, fnc->getSqlDrop(*db));
  main_.RefreshFunctions(true);
}
