// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics page on real engines: the choices a table offers, and the page written for
// days, hours and months — 30 periods, oldest first, zero-filled, each count right.
#include "catalog/CatalogTestSupport.h"
#include "catalog/ConnectionFolder.h"
#include "catalog/LiveSql.h"
#include "catalog/charts/StatisticsChoices.h"
#include "catalog/charts/StatisticsRun.h"
#include "support/TestText.h"

#include <QDateTime>
#include <QFile>
#include <map>

namespace {
// The items of the page's "name: [ … ]" list, quotes removed.
QStringList PageList(const QString& page, const QString& name) {
  // A missing list returns a single "<no list>" entry, so a later size or value check fails and
  // shows why.
  const QString open = name + QStringLiteral(": [");
  const qsizetype start = page.indexOf(open);
  if (start < 0) return {QStringLiteral("<no list>")};
  // The closing bracket is searched only after the list's start, so brackets of earlier lists do
  // not end this one.
  const qsizetype end = page.indexOf(QLatin1Char(']'), start);
  const QString items = page.mid(start + open.size(), end - start - open.size());
  if (items.isEmpty()) return {};
  // The split does not trim, so this relies on the page writing its items without blanks after the
  // commas.
  return items.split(QLatin1Char(',')).replaceInStrings(QStringLiteral("\""), QString());
}

class StatisticsLiveTest : public TLiveCatalogTest {
protected:
  void OffersDateColumnsAndCountsEveryPeriod(TDb& db);
  void AnEmptyTableGetsAPageWithoutPoints(TDb& db);

  // The quoted "o'clock" column is filled only in the first row. Rows 3 and 6 sit one second
  // before midnight, so they check that period edges fall on the correct side. Row 6 (2024-02-09)
  // lies one day before the 30-day window.
  static void Fill(TDb& db) {
    RunOrFail(db, QStringLiteral("CREATE TABLE ev (id INT, d DATE, dt DATETIME, n INT, ") + db.fCol(QStringLiteral("o'clock")) +
                      QStringLiteral(" DATETIME)"));
    RunOrFail(db, QStringLiteral(
                      "INSERT INTO ev VALUES (1, '2024-03-10', '2024-03-10 12:30:00', 1, '2024-03-10 12:30:00'), "
                      "(2, '2024-03-10', '2024-03-10 08:00:00', 2, NULL), (3, '2024-03-09', '2024-03-09 23:59:59', 3, NULL), "
                      "(4, '2024-03-01', '2024-03-01 00:00:00', 4, NULL), (5, '2024-02-10', '2024-02-10 00:00:00', 5, NULL), "
                      "(6, '2024-02-09', '2024-02-09 23:59:59', 6, NULL)"));
  }

  // Writes the page and checks its 30 labels (`first` and every `step` after it) and counts.
  static void ExpectPage(TDb& db, const QString& column, TAfterType period, const QDateTime& first,
                         const std::function<QDateTime(const QDateTime&, int)>& step, const QString& format,
                         const std::map<QString, int>& counts) {
    // The trace names column and period, so a failure shows which of the several pages went wrong.
    SCOPED_TRACE(column.toStdString() + " " + std::to_string(period));
    const TStatisticsRun run = StatisticsRegenerate(db, QStringLiteral("ev"), column, period);
    ASSERT_EQ(run.file, ConnectionFile(db.id, QStringLiteral("ev"), QStringLiteral(".html")));
    EXPECT_FALSE(run.cancelled);
    const QString page = QString::fromUtf8(ReadAll(run.file));
    // The page is written as a single line, so a newline anywhere means a layout change.
    EXPECT_FALSE(page.contains(QLatin1Char('\n')));
    const QStringList labels = PageList(page, QStringLiteral("labels"));
    const QStringList values = PageList(page, QStringLiteral("data"));
    ASSERT_EQ(labels.size(), kStatisticsPeriods);
    ASSERT_EQ(values.size(), kStatisticsPeriods);
    // Each expected label comes from first advanced by i steps. A label missing from counts must
    // show 0, which checks the zero filling.
    for (int i = 0; i < kStatisticsPeriods; ++i) {
      const QString label = step(first, i).toString(format);
      EXPECT_EQ(labels[i], label) << i;
      const auto found = counts.find(label);
      EXPECT_EQ(values[i], QString::number(found == counts.end() ? 0 : found->second)) << label.toStdString();
    }
  }
};

void StatisticsLiveTest::OffersDateColumnsAndCountsEveryPeriod(TDb& db) {
  Fill(db);
  ASSERT_TRUE(db.GetTables());
  const TColumnList* columns = db.GetColumns(QStringLiteral("ev"));
  ASSERT_NE(columns, nullptr);
  // Only date-like columns are offered for the x axis. The y choices are COUNT(*) plus a SUM of
  // each integer column, quoted the engine's way.
  EXPECT_EQ(StatisticsXColumns(*columns), QStringList({"d", "dt", "o'clock"}));
  EXPECT_EQ(StatisticsYChoices(db, *columns),
            QStringList({"COUNT(*)", "SUM(" + db.fCol("id") + ")", "SUM(" + db.fCol("n") + ")"}));
  // The lookup ignores case: "D" finds d. A DATE column offers three periods, and a DATETIME
  // column offers six.
  EXPECT_EQ(StatisticsPeriods(StatisticsColumn(*columns, QStringLiteral("D"))),
            QStringList({"after years", "after months", "after days"}));
  EXPECT_EQ(StatisticsPeriods(StatisticsColumn(*columns, QStringLiteral("dt"))).size(), 6);

  // Days: 2024-02-10 plus 29 days is 2024-03-10, because 2024 has a 29th of February. That is the
  // newest row's day, and row 6 on 2024-02-09 falls outside. Both d and DT give the same counts.
  const auto days = [](const QDateTime& at, int i) { return at.addDays(i); };
  const QDateTime firstDay(QDate(2024, 2, 10), QTime(0, 0));
  const QString day = QStringLiteral("yyyy-MM-dd");
  ExpectPage(db, QStringLiteral("d"), atDays, firstDay, days, day, {{"2024-03-10", 2}, {"2024-03-09", 1}, {"2024-03-01", 1}, {"2024-02-10", 1}});
  ExpectPage(db, QStringLiteral("DT"), atDays, firstDay, days, day, {{"2024-03-10", 2}, {"2024-03-09", 1}, {"2024-03-01", 1}, {"2024-02-10", 1}});
  // Hours: 2024-03-09 07:00 plus 29 hours is 2024-03-10 12:00. Row 3 at 23:59:59 counts in the
  // 23:00 hour, and older days fall outside.
  ExpectPage(db, QStringLiteral("dt"), atHours, QDateTime(QDate(2024, 3, 9), QTime(7, 0)),
             [](const QDateTime& at, int i) { return at.addSecs(3600LL * i); }, QStringLiteral("yyyy-MM-dd HH:mm:ss"),
             {{"2024-03-10 12:00:00", 1}, {"2024-03-10 08:00:00", 1}, {"2024-03-09 23:00:00", 1}});
  // Months: 2021-10-01 plus 29 months is 2024-03-01. March holds rows 1 to 4 (4), and February
  // holds rows 5 and 6 (2).
  ExpectPage(db, QStringLiteral("dt"), atMonths, QDateTime(QDate(2021, 10, 1), QTime(0, 0)),
             [](const QDateTime& at, int i) { return at.addMonths(i); }, day, {{"2024-03-01", 4}, {"2024-02-01", 2}});

  // A name with a single quote labels the line with a double quote.
  const TStatisticsRun quoted = StatisticsRegenerate(db, QStringLiteral("ev"), QStringLiteral("o'clock"), atDays);
  const QString page = QString::fromUtf8(ReadAll(quoted.file));
  // The single quote becomes an escaped double quote inside the single-quoted label. The last
  // day's count is 1, because only row 1 has a value in that column.
  EXPECT_TRUE(page.contains(QStringLiteral("   label: 'o\\\"clock',"))) << page.toStdString();
  EXPECT_EQ(PageList(page, QStringLiteral("data")).last(), QStringLiteral("1"));

  // A column that is no date writes nothing.
  QFile::remove(quoted.file);
  EXPECT_TRUE(StatisticsRegenerate(db, QStringLiteral("ev"), QStringLiteral("n"), atDays).file.isEmpty());
  EXPECT_TRUE(StatisticsRegenerate(db, QStringLiteral("ev"), QStringLiteral("missing"), atDays).file.isEmpty());
  EXPECT_FALSE(QFile::exists(quoted.file));
}

// A table with no rows still gets a page file, but both its lists are empty instead of 30 zeros.
void StatisticsLiveTest::AnEmptyTableGetsAPageWithoutPoints(TDb& db) {
  RunOrFail(db, QStringLiteral("CREATE TABLE ev (d DATE)"));
  ASSERT_TRUE(db.GetTables());
  const TStatisticsRun run = StatisticsRegenerate(db, QStringLiteral("ev"), QStringLiteral("d"), atDays);
  ASSERT_FALSE(run.file.isEmpty());
  const QString page = QString::fromUtf8(ReadAll(run.file));
  EXPECT_EQ(PageList(page, QStringLiteral("labels")), QStringList());
  EXPECT_EQ(PageList(page, QStringLiteral("data")), QStringList());
}

KESTREL_SQLITE_AND_MARIADB_TEST(StatisticsLiveTest, OffersDateColumnsAndCountsEveryPeriod)
KESTREL_SQLITE_AND_MARIADB_TEST(StatisticsLiveTest, AnEmptyTableGetsAPageWithoutPoints)

class StatisticsMsSqlTest : public TRecordedCatalogTest {
protected:
  // The record uses a recording runner, so no server is used. It holds one table with one datetime
  // column, and its statements are captured rather than run.
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
    db.id = QStringLiteral("{AAAAAAAA-0000-0000-0000-0000000000A1}");
    db.tables = std::make_unique<TTableList>();
    db.tables->push_back(std::make_unique<TTable>(1, QString(), 0, 0, QString(), QStringLiteral("orders")));
    db.Columns = std::make_unique<TCatalogMap<TColumn>>();
    auto column = std::make_unique<TColumn>();
    column->table = QStringLiteral("orders");
    column->name = QStringLiteral("order_date");
    column->dataType = QStringLiteral("datetime");
    db.Columns->Ensure(QStringLiteral("orders")).push_back(std::move(column));
  }
};

TEST_F(StatisticsMsSqlTest, BothStatementsAreSentAsTheyStand) {
  // The first queued result answers the query for the newest date. The second gives 30 rows with
  // counts 0, 1, 2 repeating, from 2024-02-10 on.
  runner.QueueRows({"C"}, {{"2024-03-10 00:00:00"}});
  QList<QStringList> rows;
  for (int i = 0; i < 30; ++i) rows.push_back({QString::number(i % 3), QDate(2024, 2, 10).addDays(i).toString(Qt::ISODate)});
  runner.QueueRows({"cnt", "d1"}, rows);
  const TStatisticsRun run = StatisticsRegenerate(db, QStringLiteral("orders"), QStringLiteral("order_date"), atDays);
  ASSERT_EQ(runner.statements.size(), 2);
  // The newest value is cut to its day and converted with style 120 into text for the next
  // statement.
  EXPECT_EQ(runner.statements[0],
            QStringLiteral("SELECT convert(varchar(25), DATEADD(day, DATEDIFF(day, 0, max([order_date])), 0), 120) as C FROM [orders]"));
  // The recursive CTE starts at that day and steps back one day at a time until n reaches 30. Each
  // period is the half-open range [d1, d2). MAXRECURSION 0 lifts the server's recursion limit.
  EXPECT_EQ(runner.statements[1],
            QStringLiteral("WITH Dates AS (     SELECT         CAST(N'2024-03-10 00:00:00' AS date) AS d1,         "
                           "DATEADD(day, 1, CAST(N'2024-03-10 00:00:00' AS date)) AS d2,         1 AS n     UNION ALL "
                           "    SELECT         DATEADD(day, -1, d1) AS d1,         DATEADD(day, 1, DATEADD(day, -1, d1)) "
                           "AS d2,         n + 1     FROM Dates     WHERE n < 30 ) SELECT COUNT(tab.[order_date]) AS cnt, "
                           "d.d1 FROM Dates d LEFT JOIN [orders] tab ON tab.[order_date] >= d.d1 AND tab.[order_date] < "
                           "d.d2 GROUP BY d.d1 ORDER BY d.d1 OPTION (MAXRECURSION 0); "));
  // The page keeps the order of the returned rows, so the first label is the first row's day. The
  // counts read 0, 1, 2, 0 as queued.
  const QString page = QString::fromUtf8(ReadAll(run.file));
  EXPECT_EQ(PageList(page, QStringLiteral("labels")).first(), QStringLiteral("2024-02-10"));
  EXPECT_EQ(PageList(page, QStringLiteral("data")).mid(0, 4), QStringList({"0", "1", "2", "0"}));
}
}  // namespace
