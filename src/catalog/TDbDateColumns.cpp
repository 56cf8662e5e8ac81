// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and grouping date columns.
#include "catalog/TDb.h"

// On MS SQL a date column is read through CONVERT style 126, so its value arrives as ISO 8601 text
// (date and time joined by "T"). Non-date columns, and every column on other engines, are returned
// as the quoted name alone.
QString TDb::GetDateColumn(const TColumn& Column) const {
  if (isMsSql() && Column.isDate()) return QStringLiteral("CONVERT(varchar, ") + fCol(Column.name) + QStringLiteral(", 126)");
  return fCol(Column.name);
}

QString TDb::AfterTypeToMysql(TAfterType afterType) {
  switch (afterType) {
    // Each pattern keeps the fields down to the chosen unit and fills the rest with fixed text.
    // For example, a value with atMonths keeps its year and month and becomes day 01 at 00:00:01.
    // Years, months and days end in 00:00:01; hours and minutes end in :00.
    case atYears: return QStringLiteral("%Y-01-01 00:00:01");
    case atMonths: return QStringLiteral("%Y-%m-01 00:00:01");
    case atDays: return QStringLiteral("%Y-%m-%d 00:00:01");
    case atHours: return QStringLiteral("%Y-%m-%d %H:00:00");
    case atMinutes: return QStringLiteral("%Y-%m-%d %H:%i:00");
    // atSeconds, and any value the switch does not list, falls through to the full pattern below.
    case atSeconds: break;
  }
  return QStringLiteral("%Y-%m-%d %H:%i:%s");
}

// The returned words are MS SQL DATEADD/DATEDIFF datepart keywords. In this file only the MS SQL
// branch of getSqlDateToAfterType uses them.
QString TDb::AfterTypeToString(TAfterType afterType) {
  switch (afterType) {
    case atYears: return QStringLiteral("year");
    case atMonths: return QStringLiteral("month");
    case atDays: return QStringLiteral("day");
    case atHours: return QStringLiteral("hour");
    case atMinutes: return QStringLiteral("minute");
    case atSeconds: break;
  }
  return QStringLiteral("second");
}

QString TDb::getSqlColumnToAfterType(const TColumn& Column, TAfterType afterType) const {
  return getSqlDateToAfterType(fCol(Column.name), afterType);
}

QString TDb::getSqlDateToAfterType(const QString& column, TAfterType afterType) const {
  if (isMsSql()) {
    // Style 120 writes whole seconds already; counting seconds from 1900 would overflow
    // DATEDIFF's integer.
    if (afterType == atSeconds) return QStringLiteral("convert(varchar(25), ") + column + QStringLiteral(", 120)");
    const QString unit = AfterTypeToString(afterType);
    // DATEDIFF(unit, 0, col) counts whole units since the zero date, and DATEADD adds that count
    // back to zero, so the value is cut down to the unit. For example, hour turns 13:45:12 into
    // 13:00:00. Here years, months and days end in 00:00:00, not the 00:00:01 of the other
    // engines.
    return QStringLiteral("convert(varchar(25), ") + QStringLiteral("DATEADD(") + unit + QStringLiteral(", DATEDIFF(") +
           unit + QStringLiteral(", 0, ") + column + QStringLiteral("), 0)") + QStringLiteral(", 120)");
  }
  if (isSqLite()) {
    // SQLite's strftime writes minutes as %M and seconds as %S.
    QString pattern = AfterTypeToMysql(afterType);
    // Only the minute and second codes differ; %Y, %m, %d and %H mean the same in strftime.
    pattern.replace(QLatin1String("%i"), QLatin1String("%M")).replace(QLatin1String("%s"), QLatin1String("%S"));
    return QStringLiteral("strftime('") + pattern + QStringLiteral("', ") + column + QLatin1Char(')');
  }
  if (isPostgres()) {
    // to_char's fields: YYYY, MM, DD, HH24, MI, SS.
    QString pattern = AfterTypeToMysql(afterType);
    // None of the inserted to_char fields contains "%", so a later replace cannot match text
    // written by an earlier one. For example, "%Y-%m-%d %H:00:00" becomes "YYYY-MM-DD HH24:00:00".
    pattern.replace(QLatin1String("%Y"), QLatin1String("YYYY"))
        .replace(QLatin1String("%m"), QLatin1String("MM"))
        .replace(QLatin1String("%d"), QLatin1String("DD"))
        .replace(QLatin1String("%H"), QLatin1String("HH24"))
        .replace(QLatin1String("%i"), QLatin1String("MI"))
        .replace(QLatin1String("%s"), QLatin1String("SS"));
    return QStringLiteral("to_char(") + column + QStringLiteral(", '") + pattern + QStringLiteral("')");
  }
  // Every engine other than MS SQL, SQLite and PostgreSQL gets DATE_FORMAT with the MySQL pattern
  // unchanged.
  return QStringLiteral("DATE_FORMAT(") + column + QStringLiteral(", '") + AfterTypeToMysql(afterType) + QStringLiteral("')");
}
