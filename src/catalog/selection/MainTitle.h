// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the main window's title and of its status bar's table and routine panels.
#include <QString>

// "Kestrel " + major.minor.release of the program's version.
QString BaseTitle();
// The version as "%d.%d.%d" from the compile-time version text (missing parts are 0).
QString VersionText(const QString& version = QStringLiteral(KESTREL_VERSION));

// What the title shows besides the base title.
struct TTitleParts {
  bool withSelection = false;  // SetTitle(true): the connection and table parts
  QString connection;          // name of the selected connection; empty = none selected
  bool functionsPage = false;  // the "Functions" page is current
  QString routine;             // the selected routine; empty = none
  bool tablesPage = false;     // the "Tables" page is current
  QString table;               // the selected table; empty = none
  QString description;         // the table's description
};
QString MainTitle(const TTitleParts& parts);

// Status panel 0 for tables: the number + " tables / views"; for routines + " functions /
// procedures".
QString TablesCountText(int tables);
QString FunctionsCountText(int functions);
// Status panel 1: the search results while the search box holds text, else the favourites
// when there are any, else empty.
QString SearchOrFavoritesText(bool searching, int found, int favorites);
