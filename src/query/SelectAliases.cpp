// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SelectAliases.h"

namespace {
// A character counts as capital when lower-casing changes it, so digits and "_" are never
// capitals.
bool IsCapital(QChar c) { return c.toLower() != c; }
} // namespace

// "order_items" gives "o" plus "i" (after "_"), so "oi"; "OrderItems" gives "O" and "I", so "oi"
// as well; "ABC" gives "a", because B and C follow capitals. Only an empty name gives an empty
// alias.
QString TableAliasesAdd(const QString& tableName, const QStringList& existing) {
  QString alias;
  for (qsizetype i = 0; i < tableName.size(); ++i) {
    const QChar c = tableName.at(i);
    if (i == 0) {
      alias += c;
      continue;
    }
    const QChar before = tableName.at(i - 1);
    if ((before == QLatin1Char('_') && c != QLatin1Char('_')) || (IsCapital(c) && !IsCapital(before))) alias += c;
  }
  alias = alias.toLower();
  if (alias.isEmpty()) alias = QLatin1Char('T') + QString::number(existing.size() + 1);
  if (!existing.contains(alias)) return alias;
  // Numbering starts at 0: with "o" taken the alias is "o0", and with "o0" also taken it is "o1".
  for (int n = 0;; ++n) {
    const QString numbered = alias + QString::number(n);
    if (!existing.contains(numbered)) return numbered;
  }
}

// ["o","oi","o0"] becomes ["o","oI","o0"]. The "0" is unchanged by upper-casing, and an alias
// equal to the first is skipped because it is not longer.
void TableAliasesCase(QStringList& aliases) {
  if (aliases.isEmpty()) return;
  const QString first = aliases.first();
  for (qsizetype i = 1; i < aliases.size(); ++i) {
    QString& alias = aliases[i];
    if (alias.size() > first.size() && alias.startsWith(first)) alias[first.size()] = alias.at(first.size()).toUpper();
  }
}

QStringList TableAliases(const QStringList& tableNames) {
  QStringList aliases;
  // Each alias is made against the ones before it, so duplicates are numbered before the casing
  // step.
  for (const QString& name : tableNames) aliases.append(TableAliasesAdd(name, aliases));
  TableAliasesCase(aliases);
  return aliases;
}
