// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search of the routines grid: which rows a search text, the "FN"/"PR"/"TR" toggles and
// favourites-only leave shown. Rows are never removed: a row that does not pass gets height
// -1, a passing one the grid's default height.
#include "catalog/TFunction.h"

#include <QString>

class TDb;
class TStringGrid;

// What a name is compared with: the text upper-cased; a text starting with "[" stands for
// the part between "[" and "]".
QString RoutineSearchKey(const QString& text);

// An empty key matches every name; otherwise the upper-cased name must contain it.
bool RoutineNameMatches(const QString& name, const QString& key);

// Shows the data rows (below the fixed rows) whose cell in `nameCol` matches `text` and
// hides the others; returns the number of rows shown.
int FilterRoutineRows(TStringGrid& grid, int nameCol, const QString& text);

struct TRoutineFilter {
  QString text;                 // the search box
  bool functionsOn = false;     // "FN"
  bool proceduresOn = false;    // "PR"
  bool triggersOn = false;      // "TR"
  bool favouritesOnly = false;  // the connection's highlightingFunctions
};

// Whether a routine passes: a pasted list of quoted names (searchStringToListBox) must hold
// its name exactly, any other text is searched as RoutineSearchKey, and a text that is one
// quoted name (`quoted`, QuotedNameOf) matches that name as well; then the toggles and
// favourites-only apply.
bool RoutinePasses(const TFunction& routine, const QStringList& list, const QString& key, const QString& quoted,
                   const TRoutineFilter& filter);

// Shows the rows whose routine (row r: routine r-1 of `routines`) passes; returns the rows
// shown. Nothing is changed (0 is returned) unless the grid holds one row per routine plus
// the header.
int FilterRoutineRows(TStringGrid& grid, const TDb& db, const TFunctionList& routines, const TRoutineFilter& filter);
