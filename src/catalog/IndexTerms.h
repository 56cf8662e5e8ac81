// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The indexed terms of a CREATE INDEX statement as SQLite stores it.
#include <QString>
#include <QStringList>

// The comma-separated terms between the parentheses that follow the table name, each
// trimmed and without a trailing ASC or DESC; commas and parentheses inside string
// literals, quoted names, comments and nested parentheses do not count. Empty when the
// text has no such list.
QStringList CreateIndexTerms(const QString& createIndexSql);
