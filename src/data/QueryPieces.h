// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces of a data view's statement ("SELECT * FROM t WHERE … ORDER BY …").
#include <QString>

// The text after the first " ORDER BY "; empty when there is none.
QString QueryOrderBy(const QString& query);
// The statement up to and including the blank before the first " ORDER BY "; the whole
// statement when there is none.
QString QueryWithoutOrderBy(const QString& query);
// The text after the first " WHERE "; empty when there is none.
QString QueryWhere(const QString& query);
// The condition with alias + "." before every column reference: outside '…', "…", `…` and
// […], an identifier that starts the text or follows a line feed, carriage return, blank,
// "%", "(", "*", "+", ",", "-", "/", "<", "=" or ">" gets the prefix unless it is a keyword
// (ORDER, BY, AND, OR, NOT, IN, LIKE, IS, NULL, TRUE, FALSE, DESC, ASC, any case); so does an
// opening back quote or square bracket after one of those characters other than the line
// breaks, or at the start.
QString WhereWithAlias(const QString& where, const QString& alias);
