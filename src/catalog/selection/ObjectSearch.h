// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search commands' matching over a connection's catalog: tables by column name, routines
// by the text of their definitions, tables by their indexes. Each runs one object at a time in
// a stoppable object loop (SQLite reads a table's columns and indexes per table, MariaDB a
// routine's definition at first use); none is given when the loop was stopped. A cancelled
// catalog statement counts as a stop; other statement errors reach the caller.
#include <QString>
#include <optional>
#include <vector>

class TDb;
class TFunction;
class TObjectLoop;
class TTable;

struct TColumnMatch {
  TTable* table = nullptr;
  QString column;  // the column's own spelling in that table
};

// Every table (and view, unless tablesOnly) with a column whose name equals `column` ignoring
// letter case, in catalog order.
std::optional<std::vector<TColumnMatch>> TablesWithColumn(TDb& db, TObjectLoop& loop, const QString& column, bool tablesOnly);

// The routines whose definition holds `text`: as a whole word ("_" belongs to words, letter
// case ignored) with wholeWords, else as an upper-cased substring. In list order.
std::optional<std::vector<TFunction*>> RoutinesWithText(TDb& db, TObjectLoop& loop, const QString& text, bool wholeWords);

// The tables with an index whose upper-cased name holds `text` upper-cased, or (byColumn) one
// of whose index columns holds it as a whole word. In catalog order.
std::optional<std::vector<TTable*>> TablesWithIndex(TDb& db, TObjectLoop& loop, const QString& text, bool byColumn);
