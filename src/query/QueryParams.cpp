// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/QueryParams.h"

#include "foundation/sql/SqlParamScan.h"

namespace {
// Keys compare exactly, letter case included.
bool HasRow(const TParamRows& rows, const QString& key) {
  for (const TParamRow& row : rows) {
    if (row.key == key) return true;
  }
  return false;
}
} // namespace

// The scanner's names get their colon and keep only their first appearance: ":a … :b … :a" gives
// ":a", ":b".
QStringList QueryParameterKeys(const QString& query, TEngine engine) {
  QStringList keys;
  for (const TSqlParamRef& ref : FindSqlParams(query, engine)) {
    const QString key = QLatin1Char(':') + ref.name;
    if (!keys.contains(key)) keys << key;
  }
  return keys;
}

// A key counts as filled when a row for it exists, even if that row's value is empty.
QStringList UnfilledParameters(const QString& query, const TParamRows& shownRows, TEngine engine) {
  QStringList unfilled;
  for (const QString& key : QueryParameterKeys(query, engine)) {
    if (!HasRow(shownRows, key)) unfilled << key;
  }
  return unfilled;
}
