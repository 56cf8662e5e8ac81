// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveSql.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/TSql.h"

#include <QStringList>
#include <gtest/gtest.h>

// ASSERT_TRUE and FAIL() return from this void function only; the calling test goes on after a
// failure.
void RunOrFail(TDb& db, const QString& statement, bool script) {
  ASSERT_TRUE(db.dbConnect());
  sql.SetText(statement);
  // An ESqlError from either path fails the test with the driver's message and the statement text.
  try {
    if (script)
      sql.OpenOrExecuteRows();
    else
      sql.ExecSQL();
  } catch (const ESqlError& e) {
    FAIL() << e.Message().toStdString() << " in " << statement.toStdString();
  }
}

// Shares the `sql` object with the other helpers; if Open throws, the failure is added and the
// empty list returned.
QStringList ProducedStatements(TDb& db, const QString& select) {
  EXPECT_FALSE(select.isEmpty());
  QStringList statements;
  EXPECT_TRUE(db.dbConnect());
  sql.SetText(select);
  try {
    sql.Open();
  } catch (const ESqlError& e) {
    ADD_FAILURE() << e.Message().toStdString() << " in " << select.toStdString();
    return statements;
  }
  for (sql.First(); !sql.Eof(); sql.Next()) statements << sql.Fields(0).AsString();
  return statements;
}

QString FirstColumn(TDb& db, const QString& query) {
  EXPECT_TRUE(db.dbConnect());
  sql.SetText(query);
  try {
    sql.Open();
  } catch (const ESqlError& e) {
    ADD_FAILURE() << e.Message().toStdString() << " in " << query.toStdString();
    return QString();
  }
  QStringList values;
  for (sql.First(); !sql.Eof(); sql.Next()) values << (sql.Fields(0).IsNull() ? QStringLiteral("NULL") : sql.Fields(0).AsString());
  return values.join(QLatin1Char('|'));
}

void LoadDataGrid(TDb& db, const QString& query, TStringGrid& grid) {
  ASSERT_TRUE(db.dbConnect());
  sql.SetText(query);
  sql.Open();
  // The grid is one column and one row larger than the result for the fixed header cells: 2 fields
  // and 3 records give 3 columns by 4 rows, names in row 0 from column 1, records in rows 1 to 3.
  grid.SetSize(sql.FieldCount() + 1, static_cast<int>(sql.RecordCount()) + 1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  for (int c = 0; c < sql.FieldCount(); ++c) grid.SetCell(c + 1, 0, QStringLiteral(" ") + sql.Fields(c).FieldName() + QStringLiteral("   "));
  int row = 1;
  // Each record is written into the next grid row, starting at row 1.
  for (sql.First(); !sql.Eof(); sql.Next()) sql.AssignToStringGrid(grid, row++);
}
