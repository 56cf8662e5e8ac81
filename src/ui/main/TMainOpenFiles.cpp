// SPDX-License-Identifier: GPL-3.0-or-later
// Files named on the command line: SQLite databases become connections, SQL scripts open in
// query tabs.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/connlist/SqliteFiles.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/selection/ScriptFileRun.h"
#include "catalog/selection/StartupFiles.h"
#include "foundation/Dialogs.h"
#include "ui/main/TTablesPage.h"

TDb* TMain::RegisterStartupDatabases(const TStartupFiles& files) {
  if (!files.problems.isEmpty()) DlgChyba(files.problems.join(QLatin1Char('\n')));
  TDb* first = nullptr;
  for (const QString& file : files.databases) {
    TDb* db = RegisterSqliteFile(*list_, file);
    if (!first) first = db;
  }
  return first;
}

void TMain::OpenStartupFiles(const TStartupFiles& files, TDb* database) {
  QStringList problems;
  if (database) {
    // A connection registered just now was selected as it was added: its database
    // selection has run already.
    const int row = list_->RowOfId(database->id);
    if (list_->Grid().CurrentRow() != row || !PageAreaShown()) SelectConnectionRow(row);
    // The database selection keeps a table of the name selected before; otherwise the
    // catalog's first table opens.
    if (GetSelectedDb() == database && !GetSelectedTable()) {
      if (const TTable* first = TTablesPage::TableOfRow(database, 1)) SelectTable(first->Name);
    }
  }
  // A script goes to the selected connection: opened first when the window has not yet.
  if (!files.scripts.isEmpty() && !PageAreaShown()) {
    if (const TDb* selected = GetSelectedDb()) SelectConnectionRow(list_->RowOfId(selected->id));
  }
  for (const QString& file : files.scripts) {
    if (!GetSelectedDb() || !PageAreaShown()) {
      problems << QStringLiteral("The script ") + file + QStringLiteral(" needs an open connection to show it in.");
      continue;
    }
    QString text;
    QString error;
    if (!ReadScriptFile(file, text, &error)) {
      problems << error;
      continue;
    }
    if (hooks_.openQueryText) hooks_.openQueryText(text);
  }
  if (!problems.isEmpty()) DlgChyba(problems.join(QLatin1Char('\n')));
}
