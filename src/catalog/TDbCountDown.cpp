// SPDX-License-Identifier: GPL-3.0-or-later
// Counting a table's rows per time bucket, the buckets running back from a moment (the
// statistics charts read the columns cnt and d1).
#include "catalog/TDb.h"

namespace {
// SQLite, PostgreSQL and the other non-MS SQL engines always produce thirty buckets, and the Rows
// argument is not used on those paths.
constexpr int kFixedBuckets = 30;

// Hours, minutes and seconds need a datetime or timestamp; the other units work on plain dates.
bool WithTime(TAfterType A) { return A == atHours || A == atMinutes || A == atSeconds; }

// "SELECT 0 AS n UNION ALL SELECT 1 … SELECT 29", four numbers a line.
QString BucketNumbers() {
  QString text;
  for (int n = 0; n < kFixedBuckets; ++n) {
    if (n % 4 == 0) text += QStringLiteral("     ");
    text += n == 0 ? QStringLiteral("SELECT 0 AS n") : QStringLiteral("SELECT %1").arg(n);
    if (n + 1 < kFixedBuckets) text += QStringLiteral(" UNION ALL");
    if (n % 4 == 3 || n + 1 == kFixedBuckets) text += QStringLiteral("    ");
    else text += QLatin1Char(' ');
  }
  return text;
}

// A recursive CTE builds Rows buckets: row 1 starts at dt, and each step moves d1 back one unit
// while d2 stays one unit after d1. With Rows 3 and unit day, the buckets start at D-2, D-1 and D.
QString MsSqlCountDown(const TDb& db, const QString& dt, const QString& unit, bool withTime, const QString& column,
                       const QString& table, int Rows) {
  // Casting to date drops the time of day, so day-sized and larger buckets start at midnight.
  const QString start = QStringLiteral("CAST(") + db.fValue(dt) + QStringLiteral(" AS ") +
                        (withTime ? QStringLiteral("datetime") : QStringLiteral("date")) + QLatin1Char(')');
  // The LEFT JOIN with COUNT of the column gives 0 for empty buckets. MAXRECURSION 0 removes the
  // default limit of 100 recursions, so Rows above 100 still runs.
  return QStringLiteral("WITH Dates AS ( ") + QStringLiteral("    SELECT ") + QStringLiteral("        ") + start +
         QStringLiteral(" AS d1, ") + QStringLiteral("        DATEADD(") + unit + QStringLiteral(", 1, ") + start +
         QStringLiteral(") AS d2, ") + QStringLiteral("        1 AS n ") + QStringLiteral("    UNION ALL ") +
         QStringLiteral("    SELECT ") + QStringLiteral("        DATEADD(") + unit + QStringLiteral(", -1, d1) AS d1, ") +
         QStringLiteral("        DATEADD(") + unit + QStringLiteral(", 1, DATEADD(") + unit +
         QStringLiteral(", -1, d1)) AS d2, ") + QStringLiteral("        n + 1 ") + QStringLiteral("    FROM Dates ") +
         QStringLiteral("    WHERE n < ") + QString::number(Rows) + QStringLiteral(" ") + QStringLiteral(") ") +
         QStringLiteral("SELECT COUNT(tab.") + column + QStringLiteral(") AS cnt, d.d1 ") + QStringLiteral("FROM Dates d ") +
         QStringLiteral("LEFT JOIN ") + table + QStringLiteral(" tab ON tab.") + column + QStringLiteral(" >= d.d1 AND tab.") +
         column + QStringLiteral(" < d.d2 ") + QStringLiteral("GROUP BY d.d1 ORDER BY d.d1 OPTION (MAXRECURSION 0); ");
}

// Thirty buckets: `bucket` is the start of bucket n, `next` the end of the bucket starting at
// d.dt. The bucket is named with its table (d.dt): a table column named dt would take the bare name.
QString FixedCountDown(const QString& bucket, const QString& next, const QString& column, const QString& table) {
  // The correlated COUNT(*) runs once per bucket, so a bucket with no rows shows 0 instead of
  // disappearing.
  return QStringLiteral("SELECT    ") + QStringLiteral("   dt AS d1,  ") + QStringLiteral("   (SELECT COUNT(*)") +
         QStringLiteral("    FROM ") + table + QStringLiteral(" t    ") + QStringLiteral("    WHERE t.") + column +
         QStringLiteral(" >= d.dt") + QStringLiteral("      AND t.") + column + QStringLiteral(" < ") + next +
         QStringLiteral("   ) AS cnt  ") + QStringLiteral("FROM (    ") + QStringLiteral("  SELECT ") + bucket +
         QStringLiteral(" AS dt    ") + QStringLiteral("  FROM (    ") + BucketNumbers() + QStringLiteral("  ) AS x    ") +
         QStringLiteral(") AS d    ") + QStringLiteral("ORDER BY d1;    ") + QStringLiteral("    ");
}
} // namespace

QString TDb::getSqlCountDown(const QString& dt, TAfterType A, const QString& ColumnName, const QString& TableName,
                             int Rows) const {
  // The column and table are quoted as names, while dt is quoted as a literal through fValue.
  const QString unit = AfterTypeToString(A);
  const QString column = fCol(ColumnName);
  const QString table = fTable(TableName);
  if (isMsSql()) return MsSqlCountDown(*this, dt, unit, WithTime(A), column, table, Rows);
  const QString date = fValue(dt);
  if (isSqLite()) {
    // SQLite has no INTERVAL: the buckets come from date modifiers ("-3 day", "+1 day").
    const QString fn = WithTime(A) ? QStringLiteral("datetime") : QStringLiteral("date");
    // Bucket n starts n units back from dt; for example, n 3 with unit day gives date(dt, '-3
    // day'), and it ends one unit later at date(d.dt, '+1 day').
    return FixedCountDown(fn + QLatin1Char('(') + date + QStringLiteral(", '-' || n || ' ") + unit + QStringLiteral("')"),
                          fn + QStringLiteral("(d.dt, '+1 ") + unit + QStringLiteral("')"), column, table);
  }
  if (isPostgres()) {
    const QString step = QStringLiteral("INTERVAL '1 ") + unit + QLatin1Char('\'');
    const QString start = QStringLiteral("CAST(") + date + (WithTime(A) ? QStringLiteral(" AS timestamp)") : QStringLiteral(" AS date)"));
    // Bucket n starts at the cast moment minus n steps and ends one step after its own start.
    return FixedCountDown(start + QStringLiteral(" - n * ") + step, QStringLiteral("d.dt + ") + step, column, table);
  }
  // The remaining engines use the TIMESTAMP()/DATE() functions with INTERVAL arithmetic on the
  // bucket number.
  const QString start = (WithTime(A) ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATE")) + QLatin1Char('(') + date +
                        QLatin1Char(')');
  return FixedCountDown(start + QStringLiteral(" - INTERVAL n ") + unit, QStringLiteral("d.dt + INTERVAL 1 ") + unit, column,
                        table);
}
