// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/Numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

QString Stg(qint64 value) { return QString::number(value); }

// Reads digits until a non-digit, or until one more digit would leave the 64-bit range. A sign
// with no digits after it gives 0. Example: " -42x" trims to "-42x", the minus is noted, acc goes
// 0, -4, -42, reading stops at 'x', and -42 is returned.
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
  // Negating the minimum would overflow, so "9223372036854775808" written without a minus comes
  // back as the largest qint64.
  if (acc == kMin) return std::numeric_limits<qint64>::max();
  return -acc;
}

// Under the default rounding mode 0.5 -> 0, 1.5 -> 2 and -2.5 -> -2.
double RoundHalfEven(double value) { return std::nearbyint(value); }

qint64 RoundHalfEvenToInt(double value) {
  const double r = std::nearbyint(value);
  if (std::isnan(r)) return 0;
  // 9.2233720368547758e18 is 2^63. A result at or beyond ±2^63 is clamped to the qint64 bounds
  // rather than cast out of range, and NaN gives 0.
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
    // A blank goes before every digit that has a multiple of three digits from it to the end. For
    // "1234567" (n = 7) blanks go before i = 1 and i = 4, giving "1 234 567".
    if (i > 0 && (n - i) % 3 == 0) out.append(u' ');
    out.append(digits.at(i));
  }
  return out;
}
} // namespace

QString FormatThousands(qint64 value) {
  // Works on the decimal text, so even the minimum qint64 needs no negation. The sign is taken
  // off, the digits are grouped and the sign is put back: -1234 -> "1234" -> "1 234" -> "-1 234".
  QString digits = QString::number(value);
  const bool negative = digits.startsWith(u'-');
  if (negative) digits.remove(0, 1);
  const QString grouped = groupDigits(digits);
  return negative ? QStringLiteral("-") + grouped : grouped;
}

QString FormatThousands(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  const double scale = std::pow(10.0, decimals);
  // Example (0.125, 2): 12.5 rounds half to even to 12, and dividing by 100 gives 0.12, written
  // "0.12".
  const double rounded = RoundHalfEven(value * scale) / scale;
  QString text = QString::number(rounded, 'f', decimals);
  const bool negative = text.startsWith(u'-');
  if (negative) text.remove(0, 1);
  // QString::number always writes '.', so the text is split there, and the default locale's
  // separator is put in its place.
  const qsizetype dot = text.indexOf(u'.');
  const QString intPart = dot < 0 ? text : text.left(dot);
  QString out = groupDigits(intPart);
  if (dot >= 0) out += QLocale().decimalPoint() + text.mid(dot + 1);
  // A value that rounds to zero, such as (-0.001, 2), gets no minus sign.
  if (negative && rounded != 0.0) out.prepend(u'-');
  return out;
}

namespace {
// The longest prefix of `s` that reads as a decimal floating-point number ("-12.5E3").
qsizetype numberPrefixLength(const QString& s) {
  // Examples: "12.5E3x" gives 7, ".5" gives 2, "1E" gives 1 (an exponent without digits is not
  // taken), and "-" or "." gives 0.
  qsizetype i = 0;
  const qsizetype n = s.size();
  auto isDigit = [&](qsizetype k) { return k < n && s.at(k) >= u'0' && s.at(k) <= u'9'; };
  if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) ++i;
  qsizetype digits = 0;
  while (isDigit(i)) ++i, ++digits;
  if (i < n && s.at(i) == u'.') {
    qsizetype j = i + 1;
    qsizetype fraction = 0;
    while (isDigit(j)) ++j, ++fraction;
    // A lone "." with no digit on either side is not taken as part of the number.
    if (digits + fraction > 0) {
      i = j;
      digits += fraction;
    }
  }
  if (digits == 0) return 0;
  if (i < n && (s.at(i) == u'E' || s.at(i) == u'e')) {
    qsizetype j = i + 1;
    if (j < n && (s.at(j) == u'+' || s.at(j) == u'-')) ++j;
    if (isDigit(j)) {
      while (isDigit(j)) ++j;
      i = j;
    }
  }
  return i;
}

// The number in fixed notation with `decimals` places and a decimal comma.
QString fixedWithComma(double value, int decimals) {
  return QString::number(value, 'f', decimals).replace(u'.', u',');
}

// Digits of `s` grouped in threes from the left (rightwards from a decimal comma).
QString groupRightwards(const QString& s) {
  // Unlike groupDigits this counts from the left, so fraction digits group from the comma: "12345"
  // -> "123 45".
  QString out;
  out.reserve(s.size() + s.size() / 3);
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (i > 0 && i % 3 == 0) out.append(u' ');
    out.append(s.at(i));
  }
  return out;
}

// Step 4 of ExtendedToStr: digit groups, tidy mantissa, ".10^" exponent. Works on a text
// with a decimal comma.
QString finishNumber(QString s) {
  // A comma is appended so that an integer splits the same way as other numbers; it is chopped
  // again once the digits are grouped.
  if (!s.contains(u',')) s.append(u',');
  const qsizetype comma = s.indexOf(u',');
  QString before = s.left(comma);
  QString rest = s.mid(comma);  // from the comma on
  QString sign;
  if (before.startsWith(u'-') || before.startsWith(u'+')) {
    sign = before.left(1);
    before.remove(0, 1);
  }
  s = sign + groupDigits(before) + rest;
  if (s.endsWith(u',')) s.chop(1);
  const qsizetype c = s.indexOf(u',');
  if (c >= 0) {
    bool appendedE = false;
    if (!s.contains(u'E')) {
      s.append(u'E');
      appendedE = true;
    }
    const qsizetype e = s.indexOf(u'E', c);
    s = s.left(c + 1) + groupRightwards(s.mid(c + 1, e - c - 1)) + s.mid(e);
    // Removes the 'E' appended only to mark where the fraction ends.
    if (appendedE && s.endsWith(u'E')) s.chop(1);
  }
  const qsizetype e = s.indexOf(u'E');
  if (e >= 0) {
    // Trace for 1.5e5: "1,50000000000000E+05" groups to "1,500 000 000 000 00E+05". The mantissa
    // tidies to "1,5". The exponent "+05" loses its '+' and its leading zero. Result: "1,5.10^5".
    const QString mantissa = OdstranNuly(s.left(e));
    QString exponent = s.mid(e + 1);
    QString expSign;
    if (exponent.startsWith(u'+')) exponent.remove(0, 1);
    if (exponent.startsWith(u'-')) {
      expSign = QStringLiteral("-");
      exponent.remove(0, 1);
    }
    while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
    s = mantissa + QStringLiteral(".10^") + expSign + exponent;
  }
  return s;
}
} // namespace

double VllExt(const QString& text) {
  QString s = text;
  // With both a comma and a dot present, the dots are taken as thousands separators: "1.234,5" ->
  // "1234,5". This also drops the dot of ".10^": "1,5.10^5" -> "1,510^5".
  if (s.contains(u',') && s.contains(u'.')) s.remove(u'.');
  s.remove(u' ');
  s.remove(QChar(0x00A0));  // the no-break blanks some locales group digits with
  s.remove(QChar(0x202F));
  // ".10^" is replaced before "10^"; the other order would leave a dot before the E. Example:
  // "1,510^5" -> "1,5E5".
  s.replace(QStringLiteral(".10^"), QStringLiteral("E"));
  s.replace(QStringLiteral("10^"), QStringLiteral("E"));
  const qsizetype comma = s.indexOf(u',');
  // Only the first comma becomes a dot; the number prefix ends at any later one.
  if (comma >= 0) s[comma] = u'.';
  s = s.trimmed();
  // Trailing text is ignored: "12,5 kg" -> "12,5kg" -> "12.5kg" -> prefix "12.5" -> 12.5.
  const qsizetype length = numberPrefixLength(s);
  if (length == 0) return 0.0;
  bool ok = false;
  const double value = s.left(length).toDouble(&ok);
  return ok ? value : 0.0;
}

QString StgExt(double value) { return ExtendedToStr(20, value); }

QString OdstranNuly(const QString& text) {
  QString s = text;
  while (s.size() >= 2 && s.at(0) == u'0' && s.at(1) != u',') s.remove(0, 1);
  // Trailing zeros and blanks are chopped only after a comma and without an exponent. "7,000"
  // becomes "7,", and the next step makes it "7". "100" is left whole.
  while (!s.contains(u'E') && !s.contains(QStringLiteral("10^")) && s.contains(u',') && s.size() > 1 &&
         (s.endsWith(u'0') || s.endsWith(u' ')))
    s.chop(1);
  if (s.endsWith(u',')) s.chop(1);
  return s;
}

QString ExtendedToStr(int PocetMiest, double value) {
  // Infinity and NaN come back as QString::number writes them.
  if (!std::isfinite(value)) return QString::number(value);
  const double magnitude = std::fabs(value);
  QString s;
  // Numbers above 1e15 or below 0.01 (but not 0) are written in scientific form with 14 mantissa
  // decimals.
  if (magnitude > 1e15 || (value != 0.0 && magnitude < 0.01)) {
    s = QString::number(value, 'e', 14).toUpper().replace(u'.', u',');
    s = OdstranNuly(s.trimmed());
  } else {
    int places = qMax(0, PocetMiest);
    while (places > 0 && magnitude * std::pow(10.0, places) > 1e15) --places;
    const double scale = std::pow(10.0, places);
    const double readBack = VllExt(fixedWithComma(value, places + 1));
    // The value is written with one more place than is kept and read back, then scaled. Adding
    // 0.05 lifts an exact half above halfway, so 2.5 becomes 2.55 and rounds to 3.
    const double quotient = RoundHalfEven(readBack * scale + 0.05) / scale;
    s = OdstranNuly(fixedWithComma(quotient, places).trimmed());
  }
  s = finishNumber(s);
  // The text is built with a decimal comma; it shows the locale's decimal separator.
  const QString separator = QLocale().decimalPoint();
  if (separator != QStringLiteral(",")) s.replace(u',', separator);
  return s;
}

QString StgVelkostSuboru(const QString& TextBajtov, qint64 size) {
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
  int level = 0;  // 0: bytes, 1..4: KB..TB
  double value = static_cast<double>(size);
  // Divides by 1024 while the value is above 1000, keeping four decimals each step, and stops at
  // TB. Example: 1536 bytes -> 1.5 at level 1 -> "1,50 KB". 1001 bytes -> 0.9775 -> "0,97 KB".
  while (value > 1000.0 && level < 4) {
    value = RoundHalfEven(value / 1024.0 * 10000.0) / 10000.0;
    ++level;
  }
  // Sizes up to 1000 stay in bytes, with the given unit word or "bajtov".
  if (level == 0) {
    const QString unit = TextBajtov.isEmpty() ? QStringLiteral("bajtov") : TextBajtov;
    return QString::number(size) + QStringLiteral(" ") + unit;
  }
  // Four decimals as a whole number of ten-thousandths; two decimals cut off, not rounded.
  const qint64 tenThousandths = RoundHalfEvenToInt(value * 10000.0);
  const qint64 whole = tenThousandths / 10000;
  const qint64 hundredths = (tenThousandths % 10000) / 100;
  return QString::number(whole) + QLocale().decimalPoint() +
         QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0')) + QStringLiteral(" ") +
         QLatin1String(kUnits[level - 1]);
}
