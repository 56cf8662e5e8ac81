// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Format SQL" of the query tab: reflows a statement so that its main clauses start lines.
// Only code is touched: comments, string literals, quoted names and "GO"/"DELIMITER" lines
// stay exactly as they were, so the formatted text always means the same as the original.
#include "foundation/sql/Engine.h"

#include <QString>

// 1. Line breaks in code become blanks (a line comment keeps the break that ends it).
// 2. Before each of the keywords SELECT, FROM, WHERE, ORDER BY, GROUP BY, UNION ALL,
//    LEFT/RIGHT OUTER JOIN, LEFT/RIGHT INNER JOIN, LEFT/RIGHT/INNER/OUTER JOIN, JOIN, LIMIT,
//    EXISTS - whole words, any letter case, preceded by white space - the white space
//    becomes a line break (multi-word keywords stay whole).
// 3. Each CASE followed by white space starts a new line indented by two blanks (unless it
//    begins the text).
// 4. When the code holds as many "(" as ")" (at least one) and the text has a line break,
//    every line that follows more "(" than ")" gets three blanks in front (one level), in place
//    of the blanks it began with, except lines that begin inside a literal or comment and
//    "GO" / "DELIMITER" lines. So
//    formatting a formatted text changes nothing.
// `engine` decides the lexical rules (see MarkSqlCode).
QString formatSql(const QString& text, TEngine engine = kTextToolsEngine);
