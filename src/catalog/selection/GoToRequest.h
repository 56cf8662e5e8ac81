#pragma once
// Going to a table from outside: the command-line argument "path=" + connection id + ":" +
// table name, and the data filter a query text asks for.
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

// The data filter of a query that leads to a table: the text after " WHERE " (any letter
// case), else the text from " ORDER BY " on without its leading blank, else empty.
QString FilterOfQuery(const QString& query);
