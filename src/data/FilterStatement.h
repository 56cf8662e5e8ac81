// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the filter editor: the statement a filter text gives, and the search key and value
// that mark the matching cells. The data page builds its execute command from these.
#include <QString>

class TDb;

// "SELECT * FROM " + quoted table, and when the filter holds text: a leading "WHERE "
// removed, "1=1 " put before a filter that starts with "ORDER BY ", then " WHERE " + filter.
// Trimmed, a final ";" removed; an ORDER BY that follows a line break is joined with a
// blank (so the statement's pieces find it); the table's default order is appended when
// the statement has no ORDER BY.
QString FilterExecuteSql(TDb& db, const QString& TableName, const QString& filterText);

// The filter editor's grey hint for a table: "Search " + table + " with a WHERE clause or
// in " + the assistant's language + "...".
QString FilterHint(const QString& TableName, const QString& language);

struct TSearchKey {
  QString key;    // "*" or empty
  QString value;  // the search text, or "%" + text + "%"
};
// When the search text occurs in the filter text: key "*" and the search text as value
// (in "%" when the "%az%" box is visible and checked). Else both empty.
TSearchKey FilterSearchKey(const QString& filterText, const QString& searchText, bool containsVisibleAndChecked);
