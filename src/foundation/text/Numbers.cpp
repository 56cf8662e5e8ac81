#include "foundation/text/Numbers.h"

#include "foundation/text/StrUtils.h"

#include <QLocale>
#include <cmath>
#include <limits>

double RoundHalfEven(double value) { return std::nearbyint(value); }

qint64 RoundHalfEvenToInt(double value) {
  const double r = std::nearbyint(value);
  if (std::isnan(r)) return 0;
  if (r >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(r);
}

namespace {
// Puts a blank between groups of three digits of a plain run of digits (no sign).
QString groupDigits(const QString& digits) {
  QString out;
  out.reserve(digits.size() + digits.size() / 3);
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.append(u' ');
    out.append(digits.at(i));
  }
  return out;
}
} // namespace

QString FormatThousands(qint64 value) {
  QString digits = QString::number(value);
  const bool negative = digits.startsWith(u'-');
  if (negative) digits.remove(0, 1);
  const QString grouped = groupDigits(digits);
  return negative ? QStringLiteral("-") + grouped : grouped;
}

QString FormatThousands(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  const double scale = std::pow(10.0, decimals);
  const double rounded = RoundHalfEven(value * scale) / scale;
  QString text = QString::number(rounded, 'f', decimals);
  const bool negative = text.startsWith(u'-');
  if (negative) text.remove(0, 1);
  const qsizetype dot = text.indexOf(u'.');
  const QString intPart = dot < 0 ? text : text.left(dot);
  QString out = groupDigits(intPart);
  if (dot >= 0) out += QLocale().decimalPoint() + text.mid(dot + 1);
  if (negative && rounded != 0.0) out.prepend(u'-');
  return out;
}
