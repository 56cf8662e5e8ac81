// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Date helpers: SQL date texts, day-first date reading with carrying of out-of-range parts,
// and parts of the current time (read through the clock seam).
#include <QDate>
#include <QDateTime>
#include <QString>

// The zero date, 30 December 1899: what a date that cannot be made becomes.
QDate ZeroDate();

// "0000-00-00" for the zero date (and an invalid date); otherwise year (not padded), "-",
// two-digit month, "-", two-digit day.
QString DateTimeToSqlDate(const QDate& date);
QString DateTimeToSqlDate(const QDateTime& dateTime);
// "yyyy-mm-dd hh:nn:ss", followed by "." and three-digit milliseconds when they are not 0.
QString DateTimeToSqlDateTimeMs(const QDateTime& dateTime);
// Hours * 3600 + minutes * 60 + seconds of the time in a text read as a date-time under the
// locale's formats ("10:20:30", "5.1.2024 10:20"). Throws std::invalid_argument when the
// text does not read.
int TimeToSeconds(const QString& text);
// Reads a day-first date ("5.1.2024", "5. 1. 2024", "5.1." for this year).
QDate StrToDatum(const QString& text);
// A date from parts that may be out of range (carrying months and days); the zero date when
// no valid date results.
QDate DateDatum(int Den, int Mesiac, int Rok);
// A day-first date text (with an optional time) as an SQL date text; a text already in the
// form "yyyy-..." and an empty text come back unchanged.
QString StrDateToSqlDate(const QString& text);
// A part of the current date and time chosen by the first letters of `Co`
// (S, H, D, M, MIN, MIL/MS; anything else the year).
int Actual(const QString& Co);
