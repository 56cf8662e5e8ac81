// SPDX-License-Identifier: GPL-3.0-or-later
// Aggregates over a query tab's own statement on real engines: a query is wrapped and
// counted as it stands; a statement that is no query is never run a second time.
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"

namespace {
// Each case shows a statement in a query tab through ShowResult, then asks TData for aggregates
// over that result.
class AggregateLiveTest : public TLiveConnectionTest {
protected:
  void AQueryIsWrappedAsItStands(TDb& db);
  void AStatementThatIsNoQueryRunsOnce(TDb& db);

  // The statement run as a query tab runs it, its result shown by `data`.
  void ShowResult(TDb& db, const QString& statement) {
    // The connection is opened before the fixture's sql is given the statement and opened.
    ASSERT_TRUE(db.dbConnect());
    sql.SetText(statement);
    sql.Open();
    // DB must be set before LoadResult so that later aggregate statements run on this connection.
    data.DB = &db;
    data.LoadResult(sql);
  }

  TStringGrid grid;
  TData data{grid};
};

void AggregateLiveTest::AQueryIsWrappedAsItStands(TDb& db) {
  RunOrFail(db, QStringLiteral("CREATE TABLE nums (id INTEGER PRIMARY KEY, n INTEGER)"));
  RunOrFail(db, QStringLiteral("INSERT INTO nums VALUES (1, 10), (2, 20), (3, 30), (4, 40)"));
  struct TCase {
    const char* statement;
    const char* count;
    const char* sum;
    const char* max;
    const char* min;
  };
  // Worked values. Case 1 keeps ids 3 and 2, so the count is 2, the sum of n is 30 + 20 = 50, the
  // max is 3 and the min is 2. Case 2 swaps the column names: "id" holds 20, 30, 40 and "n" holds
  // 2, 3, 4, so the sum is 9, the max is 40 and the min is 20, with a trailing semicolon. Case 3
  // ends in a line comment that wrapping must not swallow.
  const TCase cases[] = {
      {"SELECT id, n FROM nums WHERE id <= 3 ORDER BY id DESC LIMIT 2", "2", "50", "3", "2"},
      {"SELECT n AS id, id AS n FROM nums WHERE id >= 2;", "3", "9", "40", "20"},
      {"SELECT id, n FROM nums -- every row", "4", "100", "4", "1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.statement);
    ShowResult(db, QString::fromUtf8(c.statement));
    ASSERT_TRUE(data.CanAggregate());
    EXPECT_EQ(data.GetAggregate(QStringLiteral("count(*)")), QString::fromUtf8(c.count));
    QString statement;
    // fCol quotes the column name for the engine, and the optional second argument returns the
    // statement that was sent.
    EXPECT_EQ(data.GetAggregate(QStringLiteral("sum(") + db.fCol(QStringLiteral("n")) + QLatin1Char(')'), &statement),
              QString::fromUtf8(c.sum));
    // The sent statement must contain the tab's statement, without its semicolon, unchanged.
    EXPECT_TRUE(statement.contains(QString::fromUtf8(c.statement).remove(QLatin1Char(';')))) << statement.toStdString();
    QString max, min;
    data.getMaxMin(db.fCol(QStringLiteral("id")), max, min);
    EXPECT_EQ(max, QString::fromUtf8(c.max));
    EXPECT_EQ(min, QString::fromUtf8(c.min));
  }
}

// Each engine gets a statement that returns rows but also writes a row: SQLite an INSERT with
// RETURNING, MariaDB a procedure call that inserts and then selects.
void AggregateLiveTest::AStatementThatIsNoQueryRunsOnce(TDb& db) {
  RunOrFail(db, QStringLiteral("CREATE TABLE calls (id INTEGER)"));
  QString statement;
  if (db.isSqLite()) {
    statement = QStringLiteral("INSERT INTO calls (id) VALUES (7) RETURNING id");
  } else {
    RunOrFail(db, QStringLiteral("CREATE PROCEDURE add_call() BEGIN INSERT INTO calls (id) VALUES (7); SELECT id FROM calls; END"));
    statement = QStringLiteral("CALL add_call()");
  }
  ShowResult(db, statement);
  // One row in calls means showing the result ran the statement exactly once.
  ASSERT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM calls")), QStringLiteral("1"));
  EXPECT_FALSE(data.CanAggregate());
  // Both aggregate calls must throw before sending anything: max keeps its sentinel value and
  // calls still holds one row, so the statement was not run again.
  EXPECT_THROW(data.GetAggregate(QStringLiteral("count(*)")), ESqlError);
  QString max = QStringLiteral("unchanged");
  QString min = max;
  EXPECT_THROW(data.getMaxMin(QStringLiteral("id"), max, min), ESqlError);
  EXPECT_EQ(max, QStringLiteral("unchanged"));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM calls")), QStringLiteral("1"));
}

KESTREL_SQLITE_AND_MARIADB_TEST(AggregateLiveTest, AQueryIsWrappedAsItStands)
KESTREL_SQLITE_AND_MARIADB_TEST(AggregateLiveTest, AStatementThatIsNoQueryRunsOnce)
}  // namespace
