// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/RoutineFilter.h"

#include "catalog/selection/GridRowFilter.h"
#include "catalog/selection/QuotedNameList.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/text/StrUtils.h"

// The text is upper-cased before the bracketed part is taken, so that part comes back upper-cased
// as well.
QString RoutineSearchKey(const QString& text) {
  const QString upper = text.toUpper();
  if (!upper.startsWith(QLatin1Char('['))) return upper;
  return StrMedzi(QStringLiteral("["), QStringLiteral("]"), upper);
}

bool RoutineNameMatches(const QString& name, const QString& key) {
  return key.isEmpty() || name.toUpper().contains(key);
}

int FilterRoutineRows(TStringGrid& grid, int nameCol, const QString& text) {
  const QString key = RoutineSearchKey(text);
  // The key is computed once and captured by reference for every row's test.
  return FilterGridRows(grid, nameCol, [&key](const QString& name) { return RoutineNameMatches(name, key); });
}

bool RoutinePasses(const TFunction& routine, const QStringList& list, const QString& key, const QString& quoted,
                   const TRoutineFilter& filter) {
  // A pasted list replaces the name search entirely. Otherwise the quoted-name test widens it: "`a
  // b`" gives the key "`A B`", which "A B" does not contain, yet quoted is "A B" and so matches.
  const bool match = list.isEmpty() ? RoutineNameMatches(routine.Name, key) ||
                                          (!quoted.isEmpty() && routine.Name.toUpper() == quoted)
                                    : list.contains(routine.Name.toUpper());
  // A name match is not enough. isHiddenObject with the three toggles must also return true, and
  // under favouritesOnly the routine must be highlighted.
  return match && routine.isHiddenObject(filter.functionsOn, filter.proceduresOn, filter.triggersOn) &&
         (!filter.favouritesOnly || routine.highlighting);
}

int FilterRoutineRows(TStringGrid& grid, const TDb& db, const TFunctionList& routines, const TRoutineFilter& filter) {
  // This check keeps routines[row - 1] below inside the list when the grid and the list disagree
  // in size.
  if (grid.RowCount() != static_cast<int>(routines.size()) + 1) return 0;
  // The list, the key and the quoted name are derived from the text once, not per row.
  const QStringList list = searchStringToListBox(db, filter.text);
  const QString key = RoutineSearchKey(filter.text);
  const QString quoted = QuotedNameOf(db, filter.text);
  return FilterGridRowsBy(grid, [&](int row) {
    return RoutinePasses(*routines[static_cast<size_t>(row - 1)], list, key, quoted, filter);
  });
}
