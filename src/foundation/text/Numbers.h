// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers: reading and writing numbers with a decimal comma and blank digit groups,
// file sizes, and the shared rounding helpers.
#include <QString>
#include <QtGlobal>

// Decimal text of the number ("-5" for -5).
QString Stg(qint64 value);
// The text trimmed, then read as a decimal integer (optional "+" or "-") from its start;
// reading stops at the first character that does not fit; 0 when nothing fits.
qint64 Vll(const QString& text);

// Rounds halves to even (std::nearbyint under the default rounding mode). The one helper
// the whole system uses for "halves to even"; qRound rounds halves away from zero.
double RoundHalfEven(double value);
qint64 RoundHalfEvenToInt(double value);

// Integer with blanks between groups of three digits: 1234567 -> "1 234 567", -1234 -> "-1 234".
QString FormatThousands(qint64 value);
// Number rounded to `decimals` places (halves to even), integer part grouped with blanks,
// decimals after the default locale's decimal separator: (1234.5, 2) -> "1 234.50" in en_US.
QString FormatThousands(double value, int decimals);

// Reads a number written with "," or "." as decimal separator, blank or "." thousands
// separators and ".10^" / "10^" / "E" exponents. 0 when nothing reads.
double VllExt(const QString& text);
// ExtendedToStr with 20 decimal places asked for.
QString StgExt(double value);
// A number with a decimal separator and blanks between groups of three digits; scientific
// numbers read "1,5.10^5". The separator is the default locale's (a comma under sk_SK).
QString ExtendedToStr(int PocetMiest, double value);
// Tidies a number written with a decimal comma (leading and trailing zeros, last ",").
QString OdstranNuly(const QString& text);
// A size in bytes in the largest fitting unit: "512 B", "1,50 KB", "0,97 KB". An empty
// `TextBajtov` means "bajtov". The decimal separator is the default locale's.
QString StgVelkostSuboru(const QString& TextBajtov, qint64 size);
