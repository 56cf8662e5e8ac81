// SPDX-License-Identifier: GPL-3.0-or-later
// Names and values with quotes, back-quotes, blanks and backslashes go into real tables
// through the quoting operations and come back byte for byte.
#include "DbTestRecords.h"

#include "catalog/TDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Names with a back-quote, a blank and brackets, so every engine's identifier quoting is
// exercised.
const QString kTable = QStringLiteral("odd`table [name]");
const QString kColumn = QStringLiteral("va`l ue");
// Starts with a backslash before the apostrophe and ends in a comment marker. If quoting failed,
// the condition would match every row instead of one.
const QString kHostile = QStringLiteral("\\' OR 1=1 -- ");
const QStringList kValues{QStringLiteral("O'Brien"), kHostile, QStringLiteral("C:\\temp\\new"),
                          QStringLiteral("trailing\\")};

// Reads the column in id order, which matches the order of kValues. "id ASC" keeps ASC outside the
// quotes.
QStringList ReadColumn(const TDb& db) {
  sql.SetText(QStringLiteral("SELECT ") + db.fCol(kColumn) + QStringLiteral(" FROM ") + db.fTable(kTable) +
              QStringLiteral(" ORDER BY ") + db.fCol(QStringLiteral("id ASC")));
  sql.Open();
  QStringList values;
  for (sql.First(); !sql.Eof(); sql.Next()) values << sql.Fields(0).AsString();
  return values;
}

// Creates the table through the quoting helpers and inserts each value as a literal, then checks
// it three ways: reading back gives the same strings, Condition finds each value exactly once, and
// deleting the hostile value removes only its row.
void RoundTrip(TDb& db) {
  ASSERT_TRUE(db.dbConnect());
  sql.SetText(QStringLiteral("CREATE TABLE ") + db.fTable(kTable) + QStringLiteral(" (") + db.fCol(QStringLiteral("id")) +
              QStringLiteral(" INTEGER PRIMARY KEY, ") + db.fCol(kColumn) + QStringLiteral(" VARCHAR(100))"));
  sql.Execute();
  for (int i = 0; i < kValues.size(); ++i) {
    sql.SetText(QStringLiteral("INSERT INTO ") + db.fTable(kTable) + QStringLiteral(" (") + db.fCol(QStringLiteral("id")) +
                QStringLiteral(", ") + db.fCol(kColumn) + QStringLiteral(") VALUES (") + QString::number(i + 1) +
                QStringLiteral(", ") + db.fValue(kValues[i]) + QStringLiteral(")"));
    sql.Execute();
    // One affected row per INSERT shows that each literal stayed a single value.
    EXPECT_EQ(sql.RowsAffected(), 1);
  }
  EXPECT_EQ(ReadColumn(db), kValues);

  for (const QString& value : kValues) {
    sql.SetText(QStringLiteral("SELECT count(*) FROM ") + db.fTable(kTable) + QStringLiteral(" WHERE ") +
                db.Condition(kColumn, value));
    sql.Open();
    // A count of 1 means the condition compared the exact value; an injected OR would count every
    // row.
    EXPECT_EQ(sql.Fields(0).AsLargeInt(), 1) << value.toStdString();
  }

  sql.SetText(QStringLiteral("DELETE FROM ") + db.fTable(kTable) + QStringLiteral(" WHERE ") + db.Condition(kColumn, kHostile));
  sql.Execute();
  EXPECT_EQ(sql.RowsAffected(), 1);
  QStringList rest = kValues;
  // The copy without the hostile value is the expected remainder, still in id order.
  rest.removeAll(kHostile);
  EXPECT_EQ(ReadColumn(db), rest);
}

using TDbQuotingRoundTripTest = TLiveConnectionTest;

TEST_F(TDbQuotingRoundTripTest, MariaDb) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  RoundTrip(*fresh.record);
}

TEST_F(TDbQuotingRoundTripTest, Sqlite) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("quoting.db")));
  RoundTrip(*db);
}
} // namespace
