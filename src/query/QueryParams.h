// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The named parameters (":name") a query tab lists for a statement. They are found by the
// same scanner the statement runner binds with, so the list and the run always agree: only
// outside string literals, quoted names and comments, never in "::" or ":=".
#include "foundation/sql/Engine.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One row of a parameter list: the key with its colon (":customer_id") and its value.
struct TParamRow {
  QString key;
  QString value;
};
using TParamRows = QVector<TParamRow>;

// The distinct parameter keys of a statement, colon included, in order of first appearance;
// keys compare exactly (":id" and ":ID" are two keys). `engine` is the connection's engine
// and decides the lexical rules.
QStringList QueryParameterKeys(const QString& query, TEngine engine = kTextToolsEngine);

// The keys of the statement that have no row in `shownRows` (the rows the parameter list
// shows; none while it is hidden), in order of first appearance. A query tab checks this
// before it runs: when the result is not empty it shows the list and "Fill parameters."
// instead of sending a statement with unbound parameters.
QStringList UnfilledParameters(const QString& query, const TParamRows& shownRows,
                               TEngine engine = kTextToolsEngine);
