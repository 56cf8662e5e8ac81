// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/ObjectSearch.h"

#include "catalog/TColumn.h"
#include "catalog/TDb.h"
#include "catalog/TFunction.h"
#include "catalog/TIndex.h"
#include "catalog/TTable.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/text/StrUtils.h"
#include "foundation/thread/TObjectLoop.h"

#include <algorithm>
#include <functional>

namespace {
// Runs the loop over `count` objects; false when it was stopped or a statement cancelled.
bool RunStoppable(TObjectLoop& loop, int count, const std::function<void(int)>& step) {
  try {
    return loop.Run(count, step);
  } catch (const ESqlCancelled&) {
    return false;
  }
}

// Accepts any container with size() and gives the int count that the loop's Run takes.
int CountOf(const auto& list) { return static_cast<int>(list.size()); }
} // namespace

std::optional<std::vector<TColumnMatch>> TablesWithColumn(TDb& db, TObjectLoop& loop, const QString& column, bool tablesOnly) {
  std::vector<TColumnMatch> found;
  const TTableList* tables = db.GetTables();
  // With no table list there is nothing to search, so the result is an empty list and not nullopt:
  // it reads as a finished search with no hits.
  if (!tables) return found;
  db.LoadAllColumns();  // every table's at once, not one table after another
  // Both sides are upper-cased, so "Id" finds a column named "ID". The match records c->name,
  // which is that table's own spelling.
  const QString upper = column.toUpper();
  const bool done = RunStoppable(loop, CountOf(*tables), [&](int i) {
    TTable& table = *(*tables)[static_cast<size_t>(i)];
    if (tablesOnly && table.isView()) return;
    const TColumnList* columns = db.GetColumns(table.Name);
    if (!columns) return;
    for (const auto& c : *columns)
      if (c->name.toUpper() == upper) {
        found.push_back(TColumnMatch{&table, c->name});
        // Returning ends this table's step at its first matching column, so each table appears at
        // most once.
        return;
      }
  });
  // A stopped loop throws away any matches gathered so far.
  if (!done) return std::nullopt;
  return found;
}

std::optional<std::vector<TFunction*>> RoutinesWithText(TDb& db, TObjectLoop& loop, const QString& text, bool wholeWords) {
  std::vector<TFunction*> found;
  const TFunctionList* routines = db.GetFunctions();
  if (!routines) return found;
  const QString upper = text.toUpper();
  const bool done = RunStoppable(loop, CountOf(*routines), [&](int i) {
    TFunction& routine = *(*routines)[static_cast<size_t>(i)];
    // The definition is fetched inside the step, one routine at a time, so a stop takes effect
    // between routines.
    const QString definition = routine.getDefinition(db);
    // PosExactWord gives 0 when there is no whole-word hit. The other branch compares the
    // upper-cased text with the upper-cased definition.
    if (wholeWords ? PosExactWord(text, definition, false) != 0 : definition.toUpper().contains(upper))
      found.push_back(&routine);
  });
  if (!done) return std::nullopt;
  return found;
}

std::optional<std::vector<TTable*>> TablesWithIndex(TDb& db, TObjectLoop& loop, const QString& text, bool byColumn) {
  std::vector<TTable*> found;
  const TTableList* tables = db.GetTables();
  if (!tables) return found;
  // Every table's indexes are loaded up front, like LoadAllColumns above, before the per-table
  // steps read them through GetIndexes.
  db.LoadAllIndexes();
  const QString upper = text.toUpper();
  // By name, "ix" matches an index named "IX_ORDERS_DATE" as a substring. By column, a column must
  // hold the text as a whole word, with both sides upper-cased.
  const auto matches = [&](const TIndex& index) {
    if (!byColumn) return index.name.toUpper().contains(upper);
    const QStringList columns = index.getColumns();
    return std::any_of(columns.begin(), columns.end(),
                       [&](const QString& c) { return PosExactWord(upper, c.toUpper(), true) != 0; });
  };
  const bool done = RunStoppable(loop, CountOf(*tables), [&](int i) {
    TTable& table = *(*tables)[static_cast<size_t>(i)];
    const TIndexList* indexes = db.GetIndexes(table.Name);
    if (!indexes) return;
    // A table is added once even when several of its indexes match, because any_of stops at the
    // first one.
    if (std::any_of(indexes->begin(), indexes->end(), [&](const auto& index) { return matches(*index); }))
      found.push_back(&table);
  });
  if (!done) return std::nullopt;
  return found;
}
