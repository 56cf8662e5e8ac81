// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Definition" page: the selected table's creation script, and saving a
// view's edited text.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/selection/ViewDefinition.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "query/DefinitionSave.h"
#include "query/FormatSql.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

namespace {
// The creation script as the page shows it: a MySQL view as "CREATE OR REPLACE VIEW …",
// formatted. Empty (the error logged) when it cannot be read.
QString DefinitionScript(TDb& db, TTable& table) {
  QString script;
  try {
    script = EditableViewDefinition(db.GetScriptCreateTable(table, false));
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return {};
  }
  if (table.isView() && db.isMySql()) script = formatSql(script, db.Engine());
  return script;
}
} // namespace

void TMain::tsDefinitionShow() {
  TTablePages* pages = tablesPage_->Pages();
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  if (!db || !table) {
    pages->ShowDefinition(nullptr, QString(), false, false);
    return;
  }
  pages->ShowDefinition(table, DefinitionScript(*db, *table), table->isView(), !db->isSqLite());
}

bool TMain::SaveViewClick() {
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  if (!db || !table || !table->isView()) return false;
  const bool saved = SaveViewDefinition(*db, *table, tablesPage_->Pages()->DefinitionText());
  if (saved) tsDefinitionShow();
  return saved;
}

void TMain::ShowCreateScript() {
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  if (!db || !table) return;
  queryTabs_->CreateAndUseQuery(DefinitionScript(*db, *table));
}
