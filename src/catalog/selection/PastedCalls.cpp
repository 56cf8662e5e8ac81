// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/PastedCalls.h"

#include "catalog/TDb.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// Every whole-name occurrence of `name` in `text` replaced by `value`, taken as it is
// (QString::replace would read "\1" in it as a reference).
QString ReplaceName(const QString& text, const QRegularExpression& name, const QString& value) {
  QString result;
  qsizetype from = 0;
  QRegularExpressionMatchIterator it = name.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    result += text.mid(from, match.capturedStart() - from) + value;
    from = match.capturedEnd();
  }
  return result + text.mid(from);
}
} // namespace

QString PastedValueCalls(TDb& db, const TFunction& fnc, const QString& text) {
  const QString placeholder = db.GetFunctionInParams(fnc);
  if (!placeholder.startsWith(QLatin1Char(':')) || placeholder.contains(QLatin1Char(','))) return {};
  QString lines = text;
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (lines.endsWith(QLatin1Char('\n'))) lines.chop(1);
  if (lines.isEmpty()) return {};
  const QString call = db.GetRunableQuery(fnc);
  // The placeholder as a whole name: ":id" never matches inside ":identity".
  const QRegularExpression name(QRegularExpression::escape(placeholder) + QStringLiteral("(?![A-Za-z0-9_])"));
  QStringList calls;
  for (const QString& line : lines.split(QLatin1Char('\n')))
    calls << ReplaceName(call, name, db.fValue(line)) + QStringLiteral("\r\nGO");
  return calls.join(QStringLiteral("\r\n\r\n"));
}
