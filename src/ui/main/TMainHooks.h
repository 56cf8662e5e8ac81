// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of the main window that belong to pages and commands built elsewhere: each is
// a function those parts register; an empty one is skipped.
#include <QString>
#include <functional>

class TDb;
class TTable;

struct TMainHooks {
  // The database selection opened a database with its table list: query tabs, the editor's
  // highlighter, dashboards.
  std::function<void(TDb& db)> databaseOpened;
  // The table selection reached the data step: the data page loads the table. Returns
  // whether the master data grid shows (the "Data" page shows only then).
  std::function<bool(TDb& db, TTable& table)> tableSelected;
  // Going to a table asks for a data filter: the filter editor gets it and "execute" runs
  // when it differs from the editor's text (`dataFilter`, when given, is that text).
  std::function<void(const QString& filter)> applyDataFilter;
  std::function<QString()> dataFilter;
  // The same for a condition from outside the user's typing (the assistant's code): it runs
  // as one read-only query.
  std::function<void(const QString& condition)> applyOutsideFilter;
  // Opens a text as a new query tab.
  std::function<void(const QString& text)> openQueryText;
  // "After start program: run auto backup".
  std::function<void()> autoBackup;
};
