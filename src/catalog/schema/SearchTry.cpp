// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/SearchTry.h"

#include <functional>
#include <vector>

namespace {
// Drops the last three characters, so customer_id gives customer; names shorter than three
// characters give an empty string.
QString WithoutLast3(const QString& s) { return s.left(qMax(0, s.size() - 3)); }
} // namespace

int SearchTry(const QStringList& refTables, const QString& prefix, const QString& column) {
  const QString p = prefix.toLower();
  const QString s = column.toLower();
  // Every fk_ in the column's name gets the prefix inserted right after it.
  const QString fkWithPrefix = QString(s).replace(QLatin1String("fk_"), QStringLiteral("fk_") + p);
  struct Pattern {
    std::function<QString(const QString&)> built;
    QString target;
  };
  // With an empty prefix, column customer_id and tables orders and customers, the first five
  // patterns match neither table. The sixth compares orders_id and customers_id with customers_id
  // and returns index 1.
  const std::vector<Pattern> patterns = {
      {[&](const QString& t) { return p + t; }, s},
      {[](const QString& t) { return QStringLiteral("fk_") + t; }, fkWithPrefix},
      {[](const QString& t) { return t + QStringLiteral("_id"); }, p + s},
      {[&](const QString& t) { return p + t + QLatin1Char('s'); }, s},
      {[](const QString& t) { return QStringLiteral("fk_") + t; }, fkWithPrefix + QLatin1Char('s')},
      {[](const QString& t) { return t + QStringLiteral("_id"); }, p + WithoutLast3(s) + QStringLiteral("s_id")},
      {[&](const QString& t) { return p + t; }, s + QStringLiteral("es")},
      {[&](const QString& t) { return QStringLiteral("fk_") + p + t; }, s + QStringLiteral("es")},
      {[](const QString& t) { return t + QStringLiteral("_id"); }, p + WithoutLast3(s) + QStringLiteral("es_id")},
  };
  // The pattern loop is the outer one: an earlier pattern matching a later table wins over a later
  // pattern matching an earlier table.
  for (const Pattern& pattern : patterns)
    for (int i = 0; i < refTables.size(); ++i)
      if (pattern.built(refTables[i].toLower()) == pattern.target) return i;
  return -1;
}
