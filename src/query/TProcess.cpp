// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/TProcess.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/StrUtils.h"

#include <QRegularExpression>
#include <algorithm>

// Builds the statement's shape: StrOdstranMedzi is given "'" as both the opening and the closing
// marker, so quoted values drop out of a copy of Info before the digits go.
QString TProcess::sql() const {
  QString text = StrOdstranMedzi(QStringLiteral("'"), QStringLiteral("'"), Info);
  // Digits go last and everywhere, so "WHERE id=42" and "WHERE id=7" both give "WHERE id=", and
  // the name "t1" becomes "t".
  RemoveNumbers(text);
  return text;
}

QStringList TProcess::Tables() const {
  // Unicode word boundaries: a name with accented letters ends at its blank like any other.
  static const QRegularExpression tableAfterKeyword(QStringLiteral(R"((?si)\b(?:from|into|update|join)\b (.*?)\b(?: )\b)"),
                                                    QRegularExpression::UseUnicodePropertiesOption);
  // Works on a copy so Info keeps its brackets and backticks; removing them lets "[Orders]" or
  // "`Orders`" match as the plain word Orders.
  QString text = Info;
  text.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('`'));
  QStringList names;
  // The capture ends at the first blank that has word characters on both sides, so a name at the
  // very end of the text, with no blank after it, gives no match.
  QRegularExpressionMatchIterator matches = tableAfterKeyword.globalMatch(text);
  while (matches.hasNext()) names << matches.next().captured(1);
  return names;
}

QString TProcess::TablesCsv() const { return Tables().join(QStringLiteral(", ")); }

qint64 TProcess::TimeValue() const { return Vll(Time); }

void TProcess::RemoveNumbers(QString& text) {
  const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  // Returning early when there is no digit avoids the non-const iterators below, which would
  // detach a shared QString.
  if (std::none_of(text.cbegin(), text.cend(), digit)) return;
  text.erase(std::remove_if(text.begin(), text.end(), digit), text.end());
}
