#include "foundation/text/Numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

QString Stg(qint64 value) { return QString::number(value); }

qint64 Vll(const QString& text) {
  const QString s = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) {
    negative = s.at(i) == u'-';
    ++i;
  }
  // Accumulate as a negative number so that the minimum 64-bit value reads too.
  qint64 acc = 0;
  constexpr qint64 kMin = std::numeric_limits<qint64>::min();
  for (; i < s.size(); ++i) {
    const char16_t c = s.at(i).unicode();
    if (c < u'0' || c > u'9') break;
    const int d = c - u'0';
    if (acc < (kMin + d) / 10) break;  // one more digit would overflow: stop reading
    acc = acc * 10 - d;
  }
  if (negative) return acc;
  if (acc == kMin) return std::numeric_limits<qint64>::max();
  return -acc;
}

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
