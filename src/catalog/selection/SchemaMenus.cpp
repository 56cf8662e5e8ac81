// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/SchemaMenus.h"

#include "catalog/TDb.h"

namespace {
using I = TSchemaItem;

// The items are in display order. Items of one submenu share one caption string, and
// ExportDataItems selects its items by comparing that caption.
std::vector<TSchemaMenuItem> TablesItems() {
  const QString select = QStringLiteral("\"Select\" script");
  const QString create = QStringLiteral("\"Create %obj\" script");
  const QString recreate = QStringLiteral("Recreate indexes");
  return {{I::CreateTable, QStringLiteral("Create table"), {}},
          {I::RenameObject, QStringLiteral("Rename %obj"), {}},
          {I::DropObject, QStringLiteral("Drop %obj"), {}},
          {I::SelectJoinedScript, QStringLiteral("\"Select\" joined script"), select},
          {I::CreateScriptShow, QStringLiteral("Show query"), create},
          {I::CreateScriptCopy, QStringLiteral("Copy query to clipboard"), create},
          {I::RecreateIndexesShow, QStringLiteral("Show query"), recreate},
          {I::RecreateIndexesCopy, QStringLiteral("Copy query to clipboard  (Ctrl + I)"), recreate},
          {I::ExportInsert, QStringLiteral("Insert into"), kExportDataSubmenu},
          {I::ExportInsertAutoinc, QStringLiteral("Insert into (use autoincrement)"), kExportDataSubmenu},
          {I::ExportInsertJoined, QStringLiteral("Insert into (with joined tables)"), kExportDataSubmenu},
          {I::ExportUpdate, QStringLiteral("Update"), kExportDataSubmenu},
          {I::SearchDependencies, QStringLiteral("Search dependencies"), {}},
          {I::OpenInNewWindow, QStringLiteral("Open %obj in new window"), {}}};
}

std::vector<TSchemaMenuItem> ColumnsItems() {
  const QString column = QStringLiteral("Column %obj");
  return {{I::ColumnDrop, QStringLiteral("Drop column"), column},
          {I::ColumnCreateScript, QStringLiteral("Show script for create column"), column},
          {I::ColumnDuplicates, QStringLiteral("Finding duplicate values"), column},
          {I::ColumnGroupBy, QStringLiteral("Display all values in a GROUP BY"), column},
          {I::AddPrimaryKey, QStringLiteral("Add primary key"), {}},
          {I::DeletePrimaryKey, QStringLiteral("Delete primary key"), {}},
          {I::AddColumn, QStringLiteral("Add column"), {}},
          {I::CopyColumns, QStringLiteral("Copy columns"), {}},
          {I::AddColumnWithConstraint, QStringLiteral("Add column with constraint"), {}},
          {I::ExportColumns, QStringLiteral("Export columns"), {}}};
}
} // namespace

// The list is built once, on the first call, by keeping the table items whose submenu is
// kExportDataSubmenu. Its order therefore follows TablesItems: Insert into, the autoincrement
// variant, the joined variant, then Update.
const std::vector<TSchemaMenuItem>& ExportDataItems() {
  static const std::vector<TSchemaMenuItem> items = [] {
    std::vector<TSchemaMenuItem> found;
    for (const TSchemaMenuItem& item : TablesItems())
      if (item.submenu == kExportDataSubmenu) found.push_back(item);
    return found;
  }();
  return items;
}

// Both flags are assigned on every call, so a context reused from another table carries nothing
// over.
void FillExportRules(TDb& db, const QString& table, TSchemaMenuContext& context) {
  QStringList autoinc;
  if (const TColumnList* columns = db.GetColumns(table))
    for (const auto& c : *columns)
      if (c->isAutoIncrement()) autoinc << c->name;
  context.autoincColumn = !autoinc.isEmpty();
  context.autoincReferenced = false;
  // Without an auto-increment column no key can reference one, so the foreign keys are not read.
  if (autoinc.isEmpty()) return;
  if (const TFkList* incoming = db.GetFks(table))
    for (const auto& fk : *incoming) {
      // A key whose table is this same table is skipped, so a self-reference does not count as
      // another table's key.
      if (fk->table == table) continue;
      for (int i = 0; i < fk->RefCount(); ++i)
        if (autoinc.contains(fk->Ref(i).referencedColumn)) context.autoincReferenced = true;
    }
}

// Each list is a function-local static built on the first call, so the returned references stay
// valid until the program ends.
const std::vector<TSchemaMenuItem>& SchemaMenuItems(TSchemaMenu menu) {
  static const std::vector<TSchemaMenuItem> tables = TablesItems();
  static const std::vector<TSchemaMenuItem> columns = ColumnsItems();
  static const std::vector<TSchemaMenuItem> indexes = {{I::AddIndex, QStringLiteral("Add index"), {}},
                                                       {I::DropIndex, QStringLiteral("Drop index"), {}},
                                                       {I::ColumnVariability, QStringLiteral("Variability of columns"), {}}};
  static const std::vector<TSchemaMenuItem> fkFrom = {
      {I::AddConstraint, QStringLiteral("Add constraint"), {}},
      {I::DropConstraint, QStringLiteral("Drop constraint"), {}},
      {I::SelectNoMatch, QStringLiteral("Select rows with no match in second table"), {}},
      {I::ShowJoin, QStringLiteral("Show join in Data"), {}},
      {I::ExportFakeConstraints, QStringLiteral("Export fake constraints"), {}},
      {I::SwapTables, QStringLiteral("Constraint - swap tables"), {}}};
  // The FkTo menu reuses ShowJoin and SwapTables with the same captions as in FkFrom.
  static const std::vector<TSchemaMenuItem> fkTo = {{I::ShowJoin, QStringLiteral("Show join in Data"), {}},
                                                    {I::SwapTables, QStringLiteral("Constraint - swap tables"), {}}};
  static const std::vector<TSchemaMenuItem> functions = {
      {I::RenameRoutine, QStringLiteral("Rename %obj"), {}},
      {I::DropRoutine, QStringLiteral("Drop %obj"), {}},
      {I::ExecRoutine, QStringLiteral("Exec %obj"), {}},
      {I::SaveRoutineToFile, QStringLiteral("Save %obj to file"), {}},
      {I::RoutineDependencies, QStringLiteral("Search dependencies"), {}}};
  switch (menu) {
    case TSchemaMenu::Tables: return tables;
    case TSchemaMenu::Columns: return columns;
    case TSchemaMenu::Indexes: return indexes;
    case TSchemaMenu::FkFrom: return fkFrom;
    case TSchemaMenu::FkTo: return fkTo;
    case TSchemaMenu::Functions: return functions;
  }
  // This line is reached only for a value outside the six enumerators, and it falls back to the
  // routines menu.
  return functions;
}

bool SchemaItemBuiltIn(TSchemaItem item) {
  // Only these eight items are carried out by the browser itself; every other item needs a hook
  // before it can show.
  switch (item) {
    case I::CreateScriptShow:
    case I::CreateScriptCopy:
    case I::RecreateIndexesShow:
    case I::RecreateIndexesCopy:
    case I::OpenInNewWindow:
    case I::ColumnCreateScript:
    case I::ColumnGroupBy:
    case I::CopyColumns:
      return true;
    default:
      return false;
  }
}

bool SchemaItemShown(TSchemaItem item, const TSchemaMenuContext& context, bool hooked) {
  // The hook test comes first, so an item that is not built in and has no hook stays hidden
  // whatever the context.
  if (!SchemaItemBuiltIn(item) && !hooked) return false;
  // Items with no case here, such as CreateTable or ExportInsert, show whenever the first test
  // passes. ExportFakeConstraints needs both a virtual key and MS SQL.
  switch (item) {
    case I::RecreateIndexesShow:
    case I::RecreateIndexesCopy:
      return context.msSql;
    case I::ColumnDrop:
    case I::ColumnCreateScript:
      return context.columnSelected && !context.view;
    case I::ColumnDuplicates:
    case I::ColumnGroupBy:
      return context.columnSelected;
    case I::AddPrimaryKey:
    case I::DeletePrimaryKey:
    case I::AddColumn:
      return !context.view;
    case I::AddColumnWithConstraint:
      return context.fkAllowed;
    case I::SelectNoMatch:
      return context.virtualKey;
    case I::ExportFakeConstraints:
      return context.virtualKey && context.msSql;
    case I::ExportInsertAutoinc:
      return context.autoincColumn;
    case I::ExportInsertJoined:
      return context.autoincReferenced;
    default:
      return true;
  }
}

// The caption "Drop %obj" with the word "R&D" gives "Drop R&&D". The caption is escaped before the
// word goes in, so each ampersand of the word is doubled exactly once.
QString SchemaItemCaption(const QString& caption, const QString& objectWord) {
  QString text = caption;
  text.replace(QLatin1String("&"), QLatin1String("&&"));
  QString word = objectWord;
  word.replace(QLatin1String("&"), QLatin1String("&&"));
  return text.replace(QLatin1String("%obj"), word);
}

// For a connection with id "main" and the table "orders" the result is "path=main:orders", the
// path=ID:TABLE form that the usage text lists.
QString NewWindowArgument(const TDb& db, const QString& table) {
  return QStringLiteral("path=") + db.id + QLatin1Char(':') + table;
}
