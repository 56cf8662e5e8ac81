// SPDX-License-Identifier: GPL-3.0-or-later
// The routine commands of the schema browser, and the way between a trigger on the
// "Functions" page and its table's "Triggers" page.
#include "ui/main/TSchemaCommands.h"

#include "catalog/TDb.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "query/TrunSql.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TMain.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {
// Column of the triggers grid that holds the trigger name; row 0 of that grid is its header, so
// lookups start at row 1.
constexpr int kTriggerNameCol = 1;

// Case-insensitive, so a routine's table or trigger name matches its grid or list entry whatever
// its letter case, e.g. "Orders" and "ORDERS".
bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

void TSchemaCommands::RenameRoutine() {
  TDb* db = main_.GetSelectedDb();
  const TFunction* fnc = main_.GetSelectedFunction();
  if (!db || !fnc) return;
  // The new name starts as the old one; an empty answer or an unchanged name returns before any
  // statement is built.
  const QString oldName = fnc->Name;
  QString newName = oldName;
  if (!Platform().dialogs().inputQuery(QStringLiteral("Rename ") + fnc->getObjectName().toUpper(), QStringLiteral("Please type name"), newName))
    return;
  if (newName.isEmpty() || newName == oldName) return;
  // MySQL triggers are refused before any SQL is shown, so only the message box appears.
  if (db->isMySql() && fnc->IsTrigger()) {
    DlgSprava(QStringLiteral("A trigger cannot be renamed on MySQL: the server does not keep triggers in mysql.proc. "
                             "Drop it and create it again under the new name."));
    return;
  }
  // The return value of showQuestion is not checked, so the function list is refreshed whether or
  // not the rename ran.
  TrunSql::showQuestion(QStringLiteral("rename function ") + oldName + QStringLiteral(" => ") + newName, db->getSqlRename(*fnc, newName));
  main_.RefreshFunctions(true);
}

void TSchemaCommands::DropRoutine() {
  TDb* db = main_.GetSelectedDb();
  const TFunction* fnc = main_.GetSelectedFunction();
  if (!db || !fnc) return;
  // As with rename, the list is refreshed after the question whatever its outcome.
  TrunSql::showQuestion(QStringLiteral("Drop ") + fnc->Name, fnc->getSqlDrop(*db));
  main_.RefreshFunctions(true);
}

void TSchemaCommands::ExecRoutine() {
  TDb* db = main_.GetSelectedDb();
  const TFunction* fnc = main_.GetSelectedFunction();
  if (!db || !fnc) return;
  // A trigger cannot be called, so "execute" on a trigger jumps to its table's "Triggers" page
  // instead.
  if (fnc->IsTrigger()) {
    GoToTrigger(fnc->TableName, fnc->Name);
    return;
  }
  QString call;
  // GetRunableQuery may throw ESqlError; the message is logged and no query tab is opened.
  try {
    call = db->GetRunableQuery(*fnc);
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return;
  }
  main_.QueryTabs()->CreateAndUseQuery(call);
}

void TSchemaCommands::GoToTrigger(const QString& tableName, const QString& triggerName) {
  // Copies: the names may belong to records the table selection replaces.
  const QString table = tableName;      // NOLINT(performance-unnecessary-copy-initialization)
  const QString trigger = triggerName;  // NOLINT(performance-unnecessary-copy-initialization)
  TDb* db = main_.GetSelectedDb();
  if (!db) return;
  main_.MainPages()->setCurrentWidget(main_.TablesPage());
  main_.TablesPage()->SearchBox()->clear();
  // The table is looked up case-insensitively to get the name exactly as stored; when none
  // matches, the Tables page stays shown with no table chosen and no trigger selected.
  QString exact;
  if (const TTableList* tables = db->GetTables())
    for (const auto& t : *tables)
      if (SameName(t->Name, table)) {
        exact = t->Name;
        break;
      }
  if (exact.isEmpty()) return;
  // SelectTable is used only for a different table; for the one already selected the grid click is
  // replayed instead.
  const TTable* current = main_.GetSelectedTable();
  if (current && current->Name == exact) {
    main_.TablesGridClick();  // the selection runs again, so the triggers grid is up to date
  } else {
    main_.SelectTable(exact);
  }
  TTablePages* pages = main_.TablesPage()->Pages();
  pages->setCurrentWidget(pages->TriggersPage());
  TStringGrid& grid = pages->TriggersGrid();
  // The first row whose name matches case-insensitively becomes current; with no match the grid is
  // left as the table selection filled it.
  for (int r = 1; r < grid.RowCount(); ++r)
    if (SameName(grid.Cell(kTriggerNameCol, r), trigger)) {
      grid.SetCurrent(kTriggerNameCol, r);
      return;
    }
}

void TSchemaCommands::OpenTrigger() {
  TDb* db = nullptr;
  TTable* table = nullptr;
  QString name;
  // SelectedRow fills db, table and the trigger name from the triggers grid's current row;
  // failure, or a record without a function list, ends the command.
  if (!SelectedRow(main_.TablesPage()->Pages()->TriggersGrid(), kTriggerNameCol, db, table, name) || !db->functions) return;
  // The table name is copied before the Functions page's search is cleared and the selection
  // moves.
  const QString tableName = table->Name;
  main_.FunctionsPage()->SearchBox()->clear();
  QString routine;
  // Only trigger routines count, so a procedure of the same name is never chosen; the stored name
  // and the table name go to SelectFunction.
  for (const auto& fnc : *db->functions)
    if (fnc->IsTrigger() && SameName(fnc->Name, name)) {
      routine = fnc->Name;
      break;
    }
  if (!routine.isEmpty()) main_.SelectFunction(routine, tableName);
}
