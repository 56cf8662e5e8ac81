// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/TableFilter.h"

#include "catalog/TDb.h"
#include "catalog/selection/QuotedNameList.h"
#include "foundation/grid/TStringGrid.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// The driver chooses the quoting rules, text is what was typed in the filter box, the three flags
// go straight into TTableFilter, productsFavourite marks only "products", and shown lists the
// visible names in grid order.
struct TTableFilterCase {
  const char* name;
  const char* driver;
  const char* text;
  bool tablesOn;
  bool viewsOn;
  bool favouritesOnly;
  bool productsFavourite;
  QStringList shown;
};

// customer_orders, orders and products are tables, order_view a view.
class TableFilterTest : public ::testing::TestWithParam<TTableFilterCase> {
protected:
  // Builds the catalog and a grid that line up one to one: fixed row 0 is the header and grid row
  // r holds table r-1 in column 1. FilterTableRows depends on this match, as TableFilterGridTest
  // below shows.
  void Fill(const TTableFilterCase& c) {
    db.driverId = QString::fromLatin1(c.driver);
    db.tables = std::make_unique<TTableList>();
    const auto add = [this](int type, const char* name) {
      db.tables->push_back(std::make_unique<TTable>(type, QString(), 0, 0, QString(), QString::fromLatin1(name)));
    };
    add(1, "customer_orders");
    add(1, "orders");
    add(2, "order_view");
    add(1, "products");
    // back() is "products", the last table added, so at most this one table is a favourite.
    db.tables->back()->highlighting = c.productsFavourite;
    grid.SetFixedRows(1);
    grid.SetRowCount(5);
    for (int r = 1; r <= 4; ++r) grid.SetCell(1, r, db.tables->at(static_cast<size_t>(r - 1))->Name);
  }
  // Reads column 1 of the visible data rows and skips fixed row 0, so names always come back in
  // table order. For example, the pasted list "`products`, `orders`, `customer_orders`" is
  // expected as customer_orders, orders, products.
  QStringList Shown() const {
    QStringList names;
    for (int r = 1; r < grid.RowCount(); ++r)
      if (grid.RowVisible(r)) names << grid.Cell(1, r);
    return names;
  }
  TDb db;
  TStringGrid grid{3, 5};
};

TEST_P(TableFilterTest, RowsShowWhenTheTextTheTogglesAndFavouritesAllowThem) {
  const TTableFilterCase& c = GetParam();
  Fill(c);
  TTableFilter filter;
  filter.text = QString::fromUtf8(c.text);
  filter.tablesOn = c.tablesOn;
  filter.viewsOn = c.viewsOn;
  filter.favouritesOnly = c.favouritesOnly;
  // The returned count must equal the number of data rows left visible, which is the length of the
  // expected list.
  EXPECT_EQ(FilterTableRows(grid, db, filter), c.shown.size());
  EXPECT_EQ(Shown(), c.shown);
  // The header row must stay visible whatever the filter hides.
  EXPECT_TRUE(grid.RowVisible(0));
}

const QString kCustomerOrders = QStringLiteral("customer_orders");
const QString kOrders = QStringLiteral("orders");
const QString kOrderView = QStringLiteral("order_view");
const QString kProducts = QStringLiteral("products");

// Some cases are less obvious. A pasted list matches whole names only, so "`order`" matches
// nothing. "only T hides views" hides order_view even though "order" is part of its name. A
// favourite still needs its type toggle, so with only V on, the table "products" stays hidden. MS
// SQL treats back-quotes as plain text, and no name contains a back-quote, so that case shows
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableFilterTest,
    ::testing::Values(
        TTableFilterCase{"part of a name in any case", "mysql", "ORDERS", false, false, false, false, {kCustomerOrders, kOrders}},
        TTableFilterCase{"quoted form matches exactly", "mysql", "`orders`", false, false, false, false, {kOrders}},
        TTableFilterCase{"three pasted quoted names", "mysql", "`products`, `orders`, `customer_orders`", false, false, false,
                         false, {kCustomerOrders, kOrders, kProducts}},
        TTableFilterCase{"pasted names match whole names only", "mysql", "`order`, `products`", false, false, false, false,
                         {kProducts}},
        TTableFilterCase{"no toggle shows all", "mysql", "", false, false, false, false,
                         {kCustomerOrders, kOrders, kOrderView, kProducts}},
        TTableFilterCase{"only V hides tables", "mysql", "", false, true, false, false, {kOrderView}},
        TTableFilterCase{"only T hides views", "mysql", "order", true, false, false, false, {kCustomerOrders, kOrders}},
        TTableFilterCase{"T and V show both", "mysql", "order", true, true, false, false, {kCustomerOrders, kOrders, kOrderView}},
        TTableFilterCase{"favourites only with none hides all", "mysql", "", false, false, true, false, {}},
        TTableFilterCase{"favourites only shows the favourite", "mysql", "", false, false, true, true, {kProducts}},
        TTableFilterCase{"favourite still needs its toggle", "mysql", "", false, true, true, true, {}},
        TTableFilterCase{"SQLite quotes as MySQL", "SQLite", "`orders`", false, false, false, false, {kOrders}},
        TTableFilterCase{"MS SQL part of a name", "MsSql", "ORDERS", false, false, false, false, {kCustomerOrders, kOrders}},
        TTableFilterCase{"MS SQL bracketed name matches exactly", "MsSql", "[orders]", false, false, false, false, {kOrders}},
        TTableFilterCase{"MS SQL pasted list", "MsSql", "[order_view], [ORDERS], [products]", false, false, false, false,
                         {kOrders, kOrderView, kProducts}},
        TTableFilterCase{"MS SQL reads back-quotes as text", "MsSql", "`orders`, `products`", false, false, false, false,
                         {}}),
    TCaseName());

// The grid has a header and two data rows but the catalog has one table, so the rows cannot be
// matched to tables. The filter then returns 0 and changes no row, even though "zzz" matches
// nothing.
TEST(TableFilterGridTest, AGridThatDoesNotHoldOneRowPerTableIsLeftAlone) {
  TDb db;
  db.driverId = QStringLiteral("mysql");
  db.tables = std::make_unique<TTableList>();
  db.tables->push_back(std::make_unique<TTable>(1, QString(), 0, 0, QString(), QStringLiteral("a")));
  TStringGrid grid(3, 3);  // two data rows for one table
  grid.SetFixedRows(1);
  // Row 2 is hidden before filtering so the checks below can tell the filter left both rows
  // exactly as it found them.
  grid.SetRowHeight(2, -1);
  EXPECT_EQ(FilterTableRows(grid, db, TTableFilter{QStringLiteral("zzz"), false, false, false}), 0);
  EXPECT_TRUE(grid.RowVisible(1));
  EXPECT_FALSE(grid.RowVisible(2));
}

struct TListCase {
  const char* name;
  const char* driver;
  const char* text;
  QStringList list;
};

class QuotedNameListTest : public ::testing::TestWithParam<TListCase> {};

// A text only counts as a list when it holds at least two quoted names. The names come back
// upper-cased and in the order they were typed; otherwise the result is an empty list.
TEST_P(QuotedNameListTest, APastedListGivesItsNamesUpperCased) {
  TDb db;
  db.driverId = QString::fromLatin1(GetParam().driver);
  EXPECT_EQ(searchStringToListBox(db, QString::fromUtf8(GetParam().text)), GetParam().list);
}

// A doubled quote character inside a name stands for one quote, so "`x``, ``y`, `z`" is two names,
// "X`, `Y" and "Z". In the same way, a comma and blank inside quotes do not split a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedNameListTest,
    ::testing::Values(TListCase{"one name is no list", "mysql", "`orders`", {}},
                      TListCase{"plain text is no list", "mysql", "orders, products", {}},
                      TListCase{"two names", "mysql", "`orders`, `Products`", {QStringLiteral("ORDERS"), QStringLiteral("PRODUCTS")}},
                      TListCase{"three names keep their order", "mysql", "`c`, `a`, `b`",
                                {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}},
                      TListCase{"MS SQL brackets", "MsSql", "[dbo], [x y]", {QStringLiteral("DBO"), QStringLiteral("X Y")}},
                      TListCase{"MS SQL ignores back-quotes", "MsSql", "`a`, `b`", {}},
                      TListCase{"a doubled back-quote is one", "mysql", "`a``b`, `c`", {QStringLiteral("A`B"), QStringLiteral("C")}},
                      TListCase{"a separator inside a name", "mysql", "`x``, ``y`, `z`", {QStringLiteral("X`, `Y"), QStringLiteral("Z")}},
                      TListCase{"a comma and blank inside a name", "SQLite", "`x, y`, `z`", {QStringLiteral("X, Y"), QStringLiteral("Z")}},
                      TListCase{"one name holding a separator is no list", "mysql", "`x``, ``y`", {}},
                      TListCase{"a doubled bracket is one", "MsSql", "[x]]y], [z]", {QStringLiteral("X]Y"), QStringLiteral("Z")}},
                      TListCase{"a name ending in a quote", "mysql", "`a`, `b```", {QStringLiteral("A"), QStringLiteral("B`")}}),
    TCaseName());
// QuotedNameListText quotes each name for the driver and joins the names with ", ". There are four
// separators: three between the names and one inside "p, q". Reading the text back must give the
// four names upper-cased, for every driver.
TEST(QuotedNameListTextTest, ListsReadBackAsTheirNames) {
  for (const char* driver : {"mysql", "SQLite", "MsSql"}) {
    TDb db;
    db.driverId = QString::fromLatin1(driver);
    const QStringList names{QStringLiteral("a`b"), QStringLiteral("x]y"), QStringLiteral("p, q"), QStringLiteral("plain")};
    const QString text = QuotedNameListText(db, names);
    EXPECT_EQ(text.count(QStringLiteral(", ")), 4) << driver;
    QStringList upper;
    for (const QString& name : names) upper << name.toUpper();
    EXPECT_EQ(searchStringToListBox(db, text), upper) << driver;
    // QuotedNameOf gives the upper-cased name only when the whole text is one quoted name, here
    // the form fTable produces. Unquoted text gives an empty string.
    EXPECT_EQ(QuotedNameOf(db, db.fTable(QStringLiteral("a`b]"))), QStringLiteral("A`B]")) << driver;
    EXPECT_EQ(QuotedNameOf(db, QStringLiteral("plain")), QString()) << driver;
  }
}
} // namespace
