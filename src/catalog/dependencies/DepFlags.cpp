// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dependencies/DepFlags.h"

#include "foundation/text/StrUtils.h"

#include <QStringList>

namespace {
// Each not-counted form goes through StrNahrad with "_" before the verb is looked for as a whole
// word, so a statement on a table variable or temporary table is not taken for the verb, while
// another plain use of it still counts.
bool Does(const QString& upperText, const QString& verb, const QStringList& notCounted) {
  QString text = upperText;
  for (const QString& form : notCounted) text = StrNahrad(form, QStringLiteral("_"), text);
  return PosExactWord(verb, text, true) != 0;
}
} // namespace

// Example: a text holding "UPDATE T SET" and "DELETE #TMP" gives "u"; adding "INSERT INTO T" gives
// "iu".
QString DepRoutineFlags(const QString& upperText) {
  QString flags;
  if (Does(upperText, QStringLiteral("INSERT"),
           {QStringLiteral("INSERT INTO @"), QStringLiteral("INSERT INTO #"), QStringLiteral("INSERT @"), QStringLiteral("INSERT #")}))
    flags += QLatin1Char('i');
  if (Does(upperText, QStringLiteral("UPDATE"), {QStringLiteral("UPDATE @"), QStringLiteral("UPDATE #")})) flags += QLatin1Char('u');
  if (Does(upperText, QStringLiteral("DELETE"), {QStringLiteral("DELETE @"), QStringLiteral("DELETE #")})) flags += QLatin1Char('d');
  return flags;
}

QString DepRoutineNode(const QString& name, const QString& flags) {
  // Example: "SaveOrder" with flags "id" gives "SaveOrderˇid".
  return flags.isEmpty() ? name : name + QStringLiteral("\u02C7") + flags;
}
