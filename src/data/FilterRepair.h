// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter editor around "execute": the text the editor keeps after a run, and the text
// and statement of a condition the assistant proposes for a failing filter.
#include <QString>

class TDb;

// The filter as the editor keeps it after "execute": trimmed, a leading "WHERE " (any case,
// any blanks after it) removed and trimmed again. A final ";" stays in the editor.
QString FilterEditorText(const QString& filterText);

// The editor text after a repair: "/* " + old filter + " */ " + line break + condition. A
// "*/" inside the old filter is opened up to "* /" so that the comment stays one comment.
QString RepairedFilterText(const QString& oldFilter, const QString& condition);

// "SELECT * FROM " + quoted table + " WHERE " + condition, + the table's default ordering
// when the statement has no ORDER BY.
QString RepairedFilterSql(TDb& db, const QString& TableName, const QString& condition);
