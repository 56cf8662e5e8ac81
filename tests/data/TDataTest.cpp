// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's pieces that need no database: search matching, key column, object word,
// hiding and showing columns, the registry of controllers.
#include "data/TData.h"

#include "catalog/dialect/DialectTestSupport.h"
#include "foundation/grid/TStringGrid.h"

#include <gtest/gtest.h>

namespace {
// A SQLite dialect catalog with table t keyed on id, table two keyed on both columns, and v, which
// objType 2 makes a view. The grid's header names t's columns from column 1.
class TDataTest : public TDialectTest {
protected:
  void SetUp() override {
    TDialectTest::SetUp();
    Engine("SQLite", "SQLITE");
    AddTable("t", {{"id", "integer", true}, {"name", "text"}, {"qty", "integer"}});
    AddTable("two", {{"a", "integer", true}, {"b", "integer", true}});
    AddTable("v", {{"x", "integer"}}).objType = 2;
    grid.SetSize(4, 2);
    grid.SetCell(1, 0, QStringLiteral("id"));
    grid.SetCell(2, 0, QStringLiteral("name"));
    grid.SetCell(3, 0, QStringLiteral("qty"));
  }
  TStringGrid grid;
};

TEST_F(TDataTest, CompareWithQuery) {
  TData data(grid);
  struct Case {
    const char* key;
    const char* value;
    const char* column;
    const char* text;
    bool match;
  };
  // An empty key never matches. * matches any column; a column name matches only that column.
  // Without % the value must equal the text. With % it matches inside the text, as %ab matches
  // xabx.
  for (const Case& c : {Case{"", "abc", "name", "abc", false}, Case{"*", "abc", "name", "abc", true},
                        Case{"*", "abc", "name", "xabcx", false}, Case{"*", "%abc%", "name", "xabcx", true},
                        Case{"*", "%abc%", "name", "xabx", false}, Case{"name", "abc", "name", "abc", true},
                        Case{"name", "abc", "other", "abc", false}, Case{"*", "%ab", "name", "xabx", true}}) {
    data.actualQueryKey = QString::fromUtf8(c.key);
    data.actualQueryValue = QString::fromUtf8(c.value);
    EXPECT_EQ(data.compareWithQuery(QString::fromUtf8(c.column), QString::fromUtf8(c.text)), c.match)
        << c.key << " " << c.value << " " << c.column << " " << c.text;
  }
}

TEST_F(TDataTest, KeyColumnObjectWordAndRegistry) {
  TData data(grid);
  EXPECT_EQ(data.GetTableObj(), QStringLiteral("table"));  // no table yet
  data.SetTable(&db, db.GetTableByName(QStringLiteral("t")));
  EXPECT_EQ(data.ObjName(), QStringLiteral("t"));
  // id sits in grid column 1; a key of one column gives that column's index.
  EXPECT_EQ(data.GetPkIndex(), 1);
  EXPECT_EQ(data.getColumnsWithPKs().size(), 1);
  EXPECT_EQ(data.GetTableObj(true), QStringLiteral("Table"));
  data.SetTable(&db, db.GetTableByName(QStringLiteral("two")));
  EXPECT_EQ(data.GetPkIndex(), 0);  // a key of two columns
  data.SetTable(&db, db.GetTableByName(QStringLiteral("v")));
  EXPECT_EQ(data.GetTableObj(true), QStringLiteral("View"));
  TStringGrid other;
  TData second(other);
  // loadByGrid finds the controller made on a grid. DataList keeps controllers in the order they
  // were made, with second right after data.
  EXPECT_EQ(TData::loadByGrid(&grid), &data);
  EXPECT_EQ(TData::loadByGrid(&other), &second);
  ASSERT_GE(TData::DataList().size(), 2);
  EXPECT_EQ(TData::DataList().indexOf(&data) + 1, TData::DataList().indexOf(&second));
}

TEST_F(TDataTest, HideAndShowKeepTheWidth) {
  TData data(grid);
  data.SetTable(&db, db.GetTableByName(QStringLiteral("t")));
  EXPECT_EQ(grid.ColWidth(0), 10);
  // Column 0 starts at width 10 and each data column at minWidth.
  EXPECT_EQ(grid.ColWidth(2), TData::minWidth);
  grid.SetColWidth(2, 77);
  // HideCol counts data columns from 0, so HideCol(1) hides grid column 2 by setting its width to
  // -1 and remembering 77.
  data.HideCol(1);
  EXPECT_EQ(grid.ColWidth(2), -1);
  data.HideCol(1);  // hiding twice keeps the remembered width
  data.ShowCol(1);
  // ShowCol(1) brings back the remembered 77, not minWidth.
  EXPECT_EQ(grid.ColWidth(2), 77);
  data.ShowCol(2);  // never hidden, no width remembered: unchanged
  EXPECT_EQ(grid.ColWidth(3), TData::minWidth);
}
}  // namespace
