// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Going to a table from outside: the command-line argument "path=" + connection id + ":" +
// table name, and the data filter a query text asks for.
#include "foundation/sql/Engine.h"

#include <QString>
#include <QStringList>
#include <optional>

struct TGoToRequest {
  QString connectionId;
  QString tableName;
};

// The request of one argument: it must start with "path=" and contain ":"; the id is the
// text between "path=" and the first ":", the table name the text after it.
std::optional<TGoToRequest> ParseGoToArgument(const QString& argument);
// The first argument after the program's name that is not an option ("--…"), as a request.
std::optional<TGoToRequest> GoToRequestOf(const QStringList& arguments);

// The data filter of a query that leads to a table, read by the engine's rules: the text
// after the query's own WHERE (outside parentheses, comments, literals and quoted names; any
// letter case), else the text from its own ORDER BY on, else empty.
QString FilterOfQuery(const QString& query, TEngine engine);

// A query that shows one table's rows and nothing else.
struct TPlainTableQuery {
  QString table;      // the table's name without quotes (the last part of a qualified name)
  QString condition;  // the text after WHERE, without a closing ";"; empty without WHERE
};
// `code` when it is, read by the engine's rules, exactly "SELECT * FROM <table>" with an
// optional "WHERE <condition>" and ";" at the end, and holds no comment; empty otherwise.
std::optional<TPlainTableQuery> PlainTableQuery(const QString& code, TEngine engine);
