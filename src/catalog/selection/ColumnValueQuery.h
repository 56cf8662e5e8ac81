// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The query over every table with a column: per table its name, the count of rows whose
// column compares with the value, and its description, the parts joined by "union all".
#include "catalog/selection/ObjectSearch.h"

#include <QString>

// One part per match: "select " + name + " AS TABLE_NAME, count(*) AS RECORDS, " +
// description + " as TABLE_COMMENT from " + quoted table + " WHERE " + quoted column + " " +
// op + " " + value, names through fTable/fCol, texts as the dialect's literals (fValue); the
// parts joined with "\r\n union all \r\n". Empty without matches.
QString ColumnValueQuery(const TDb& db, const std::vector<TColumnMatch>& matches, const QString& value, const QString& op);
