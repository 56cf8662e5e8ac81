// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/Dates.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/StrUtils.h"
#include "platform/Platform.h"

#include <QLocale>
#include <QTime>
#include <algorithm>
#include <stdexcept>

// The date that stands for no date: DateTimeToSqlDate writes it as '0000-00-00' and DateDatum
// returns it on failure.
QDate ZeroDate() { return QDate(1899, 12, 30); }

namespace {
constexpr int kPartLimit = 10000000;

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Fixed 24-hour formats are tried first, then the locale's long and short forms, e.g. '9:05'
// matches 'H:mm'.
bool readTime(const QString& text, QTime* time) {
  static const char* const kFormats[] = {"H:mm:ss.zzz", "H:mm:ss", "H:mm"};
  for (const char* format : kFormats) {
    const QTime t = QTime::fromString(text, QLatin1String(format));
    if (t.isValid()) {
      *time = t;
      return true;
    }
  }
  const QLocale locale;
  for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
    const QTime t = locale.toTime(text, type);
    if (t.isValid()) {
      *time = t;
      return true;
    }
  }
  return false;
}

// True when the locale's short or long form, ISO 8601 or 'd.M.yyyy' reads the text; the date
// itself is not kept.
bool readDate(const QString& text) {
  const QLocale locale;
  for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat})
    if (locale.toDate(text, type).isValid()) return true;
  return QDate::fromString(text, Qt::ISODate).isValid() ||
         QDate::fromString(text, QStringLiteral("d.M.yyyy")).isValid();
}

// A date part read with Vll, kept within a range where the carrying cannot overflow.
int readPart(const QString& text) { return static_cast<int>(std::clamp<qint64>(Vll(text), -kPartLimit, kPartLimit)); }

// Expects a month of 1..12; DateDatum normalises the month before each call.
int monthLength(int month, int year) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) return year % 4 == 0 ? 29 : 28;
  return kDays[month - 1];
}
} // namespace

QString DateTimeToSqlDate(const QDate& date) {
  if (!date.isValid() || date == ZeroDate()) return QStringLiteral("0000-00-00");
  return QString::number(date.year()) + u'-' + twoDigits(date.month()) + u'-' + twoDigits(date.day());
}

QString DateTimeToSqlDate(const QDateTime& dateTime) { return DateTimeToSqlDate(dateTime.date()); }

QString DateTimeToSqlDateTimeMs(const QDateTime& dateTime) {
  const int ms = dateTime.time().msec();
  const QString base = dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Milliseconds are added only when nonzero: 5 ms gives '.005'.
  if (ms == 0) return base;
  return base + QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
}

int TimeToSeconds(const QString& text) {
  const QString s = text.trimmed();
  QTime time;
  bool ok = readTime(s, &time);
  if (!ok) {
    // A date followed by a time, or a date alone (midnight).
    const qsizetype blank = s.lastIndexOf(u' ');
    // Splits at the last blank, e.g. '5.1.2024 10:20' gives the date '5.1.2024' and the time
    // '10:20'; a date alone counts as midnight.
    if (blank > 0 && readDate(s.left(blank).trimmed()) && readTime(s.mid(blank + 1), &time)) {
      ok = true;
    } else if (readDate(s)) {
      time = QTime(0, 0);
      ok = true;
    }
  }
  if (!ok) throw std::invalid_argument(QStringLiteral("'%1' is not a valid time").arg(text).toStdString());
  // Milliseconds are dropped: 10:20:30.500 gives 37230.
  return time.hour() * 3600 + time.minute() * 60 + time.second();
}

QDate StrToDatum(const QString& text) {
  int day = readPart(text);
  // The separator is judged on the date alone: a time part (from two characters before the
  // first ":") would otherwise make "5.1.2024 10:20" a date of the current year.
  const qsizetype colon = text.indexOf(u':');
  // e.g. '5.1.2024 10:20': the colon is at 11, so the date part is the first 9 characters, trimmed
  // to '5.1.2024'.
  const QString datePart = (colon < 0 ? text : text.left(qMax<qsizetype>(0, colon - 2))).trimmed();
  QChar separator = u'.';
  if (datePart.contains(u':')) separator = u':';
  else if (datePart.contains(u'/')) separator = u'/';
  else if (datePart.contains(u',')) separator = u',';
  else if (datePart.contains(u'-')) separator = u'-';
  // Month and year are always found by "."; PosN gives 0 (the text from its start) when
  // there is no such ".".
  const int firstDot = PosN(QStringLiteral("."), text, 1);
  const int secondDot = PosN(QStringLiteral("."), text, 2);
  int month = readPart(text.mid(firstDot));
  int year = readPart(text.mid(secondDot));
  const int secondDotOfDate = PosN(QStringLiteral("."), datePart, 2);
  // A single separator ('5.1') or a second '.' at the very end ('5.1.') means no year was written,
  // so the current year is used.
  if (datePart.count(separator) == 1 || (secondDotOfDate > 0 && secondDotOfDate == datePart.size()))
    year = Actual(QStringLiteral("Y"));
  // Two-digit years become 2000..2099 here, e.g. 24 gives 2024, so DateDatum's 19xx rule does not
  // apply to them.
  if (year < 100) year += 2000;
  // A month or day read as 0 becomes 1.
  if (month == 0) month = 1;
  if (day == 0) day = 1;
  return DateDatum(day, month, year);
}

QDate DateDatum(int Den, int Mesiac, int Rok) {
  if (qAbs(qint64{Den}) > kPartLimit || qAbs(qint64{Mesiac}) > kPartLimit || qAbs(qint64{Rok}) > kPartLimit)
    return ZeroDate();
  int day = Den;
  int month = Mesiac;
  int year = Rok;
  // Years below 50 get 2000 added (7 gives 2007); 50..99 get 1900 (85 gives 1985).
  if (year < 50) year += 2000;
  else if (year < 100) year += 1900;
  // Carries overflow one month per pass, e.g. (31, 2, 2023): 31 > 28 gives day 3 of month 3, then
  // 2023-03-03.
  for (int pass = 0; pass < 99; ++pass) {
    if (month > 12) {
      year += (month - 1) / 12;
      month = (month - 1) % 12 + 1;
    } else if (month < 1) {
      // e.g. month 0 gives back = 1 and becomes month 12 of the year before; month -12 gives back
      // = 2, two years back, month 12.
      const int back = (12 - month) / 12;  // months 0..-11 borrow one year, -12..-23 two, ...
      year -= back;
      month += back * 12;
    }
    const int length = monthLength(month, year);
    if (day > length) {
      day -= length;
      ++month;
      continue;
    }
    // A day below 1 borrows from the month before, e.g. (0, 3, 2024) gives 29 February 2024.
    if (day < 1) {
      --month;
      if (month < 1) {
        month = 12;
        --year;
      }
      day += monthLength(month, year);
      continue;
    }
    const QDate date(year, month, day);
    return date.isValid() ? date : ZeroDate();
  }
  // Reached when 99 passes have not settled the day, e.g. day 5000, since each pass takes at most
  // 31 days.
  return ZeroDate();
}

QString StrDateToSqlDate(const QString& text) {
  // Text with '-' at index 4, such as '2024-01-05', is taken as already in SQL form and returned
  // as it is; so is empty text.
  if (text.isEmpty() || (text.size() >= 5 && text.at(4) == u'-')) return text;
  QString result = DateTimeToSqlDate(StrToDatum(text));
  const qsizetype colon = text.indexOf(u':');
  // The time starts two characters before the first colon, so '5.1.2024 9:20' gets ' 9:20'
  // appended after its date.
  if (colon >= 0) result += u' ' + text.mid(qMax<qsizetype>(0, colon - 2)).trimmed();
  return result;
}

int Actual(const QString& Co) {
  const QDateTime now = Platform().clock().now();
  const QString what = Co.toUpper();
  // Tested in this order, so 'MIN' and 'MIL'/'MS' are caught before the plain 'M' for month;
  // anything unmatched, e.g. 'Y', gives the year.
  if (what.startsWith(u'S')) return now.time().second();
  if (what.startsWith(u'H')) return now.time().hour();
  if (what.startsWith(u'D')) return now.date().day();
  if (what.startsWith(QStringLiteral("MIN"))) return now.time().minute();
  if (what.startsWith(QStringLiteral("MIL")) || what.startsWith(QStringLiteral("MS"))) return now.time().msec();
  if (what.startsWith(u'M')) return now.date().month();
  return now.date().year();
}
