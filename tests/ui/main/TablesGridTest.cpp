// SPDX-License-Identifier: GPL-3.0-or-later
// The tables grid of the demo shop: the "T"/"V" toggles, favourites (the mark stored at once,
// favourites-only per connection), the selection of a row the filter hides, the keys and
// the size bars.
#include "ui/main/DemoShopWindow.h"

#include "catalog/HighlightMark.h"
#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
// Column 0 of the tables grid holds the favourite mark and column 2 the size; clicks on the name
// column mark nothing.
constexpr int kTableNameCol = 1;

using TablesGridTest = TDemoShopWindowTest;

// "V" alone shows only the one view, and a toggle's bold font tracks whether it is on. With both
// on, all 7 rows show; with "T" alone, the "order" search leaves the two tables, and the status
// bar reports the count.
TEST_F(TablesGridTest, TheTogglesAreBoldWhileOnAndFilterByKind) {
  QToolButton* views = Page()->ViewsToggle();
  EXPECT_EQ(views->objectName(), QStringLiteral("btnTablesV"));
  EXPECT_EQ(Page()->TablesToggle()->toolTip(), QStringLiteral("Table"));
  views->click();
  EXPECT_TRUE(views->font().bold());
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("order_totals")}));
  EXPECT_EQ(main->srchTableFound, 1);
  Page()->TablesToggle()->click();  // both on: both kinds
  EXPECT_EQ(Shown().size(), 7);
  views->click();
  EXPECT_FALSE(views->font().bold());
  Page()->SearchBox()->setText(QStringLiteral("order"));
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("order_items"), QStringLiteral("orders")}));
  EXPECT_EQ(main->Status()->Panel(1), QStringLiteral("2 results"));
}

// A click on header 0 switches favourites-only; with no favourites yet, it hides every row. A
// click on a row's cell 0 sets the table's mark and stores it at once; clicking the same cell
// after reopening clears the stored mark.
TEST_F(TablesGridTest, AFavouriteIsStoredAtOnceAndFavouritesOnlyShowsJustThoseTables) {
  TStringGridView* view = Page()->GridView();
  const int orders = Page()->RowOfName(QStringLiteral("orders"));
  ASSERT_GT(orders, 0);
  emit view->headerClicked(0);  // favourites only, with none yet: every row hides
  EXPECT_TRUE(db->highlightingTables);
  EXPECT_EQ(Shown(), QStringList());
  emit view->headerClicked(0);
  EXPECT_FALSE(db->highlightingTables);
  EXPECT_EQ(Shown().size(), 7);

  emit view->cellClicked(0, orders);
  EXPECT_TRUE(db->GetTableByName(QStringLiteral("orders"))->highlighting);
  EXPECT_TRUE(ReadHighlightMark(QStringLiteral("DB_CELL"), db->id, QStringLiteral("orders")));
  emit view->cellClicked(kTableNameCol, orders);  // the name cell marks nothing
  EXPECT_TRUE(db->GetTableByName(QStringLiteral("orders"))->highlighting);
  emit view->headerClicked(0);
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("orders")}));

  // The mark outlives the window; favourites-only does not.
  const QString id = db->id;
  // Destroying the window and opening it again reloads the registered connection. The stored mark
  // comes back, but favourites-only starts off.
  main.reset();
  Open();
  ASSERT_EQ(db->id, id);  // the registered connection, loaded again
  EXPECT_FALSE(db->highlightingTables);
  EXPECT_TRUE(db->GetTableByName(QStringLiteral("orders"))->highlighting);
  emit Page()->GridView()->cellClicked(0, Page()->RowOfName(QStringLiteral("orders")));
  EXPECT_FALSE(ReadHighlightMark(QStringLiteral("DB_CELL"), id, QStringLiteral("orders")));
}

// While the search hides the "orders" row, the grid's current row stays on it, yet the window
// reports no selected table. The table comes back once the row shows again.
TEST_F(TablesGridTest, ARowTheFilterHidesIsNoSelectedTable) {
  main->SelectTable(QStringLiteral("orders"));
  ASSERT_NE(main->GetSelectedTable(), nullptr);
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("orders"));
  Page()->SearchBox()->setText(QStringLiteral("cust"));
  EXPECT_EQ(Page()->CurrentName(), QStringLiteral("orders"));
  EXPECT_EQ(main->GetSelectedTable(), nullptr);
  Page()->SearchBox()->setText(QStringLiteral("ord"));
  ASSERT_NE(main->GetSelectedTable(), nullptr);
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("orders"));
}

// A letter typed in the grid moves into the search box in lower case and takes the focus there.
// Return and Escape give the focus back to the grid, and Ctrl+F moves it to the box without typing
// a letter.
TEST_F(TablesGridTest, TypingInTheGridSearchesAndEnterGoesBack) {
  main->show();
  QApplication::setActiveWindow(main.get());
  TStringGridView* view = Page()->GridView();
  view->setFocus();
  QTest::keyClicks(view, QStringLiteral("OR"));
  EXPECT_EQ(Page()->SearchBox()->text(), QStringLiteral("or"));
  EXPECT_EQ(QApplication::focusWidget(), Page()->SearchBox());
  QTest::keyClick(Page()->SearchBox(), Qt::Key_D);
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("order_items"), QStringLiteral("orders"), QStringLiteral("order_totals")}));
  QTest::keyClick(Page()->SearchBox(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), view);
  QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), Page()->SearchBox());
  EXPECT_EQ(Page()->SearchBox()->text(), QStringLiteral("ord"));  // Ctrl+F types nothing
  QTest::keyClick(Page()->SearchBox(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), view);

  // Down skips the rows the search hides: order_items, then orders.
  Page()->Grid().SetCurrent(kTableNameCol, Page()->RowOfName(QStringLiteral("order_items")));
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(Page()->CurrentName(), QStringLiteral("orders"));
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(Page()->CurrentName(), QStringLiteral("order_totals"));
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(Page()->CurrentName(), QStringLiteral("orders"));
}

// The tooltip escapes the description's markup, so tags and the ampersand come back as literal
// text and are not rendered.
TEST(TablesPageHint, MarkupInADescriptionIsShownAsText) {
  const QString tip = TTablesPage::HintToolTip(QStringLiteral("t - <img src=\"/home/u/x.png\"><b>bold</b> & more"));
  QTextDocument shown;
  shown.setHtml(tip);
  EXPECT_EQ(shown.toPlainText(), QStringLiteral("t - <img src=\"/home/u/x.png\"><b>bold</b> & more"));
}

// The hint is "name - description" only for a table that has a description. Row 0, the header, and
// a table without a description both give an empty hint.
TEST_F(TablesGridTest, TheHintNamesATableWithADescription) {
  db->GetTableByName(QStringLiteral("orders"))->Description = QStringLiteral("What people bought");
  EXPECT_EQ(Page()->HintAt(Page()->RowOfName(QStringLiteral("orders"))), QStringLiteral("orders - What people bought"));
  EXPECT_EQ(Page()->HintAt(Page()->RowOfName(QStringLiteral("customers"))), QString());
  EXPECT_EQ(Page()->HintAt(0), QString());
}

TEST_F(TablesGridTest, TheSearchBoxHasItsClearButton) {
  EXPECT_EQ(Page()->SearchBox()->objectName(), QStringLiteral("edtSearchTable"));
  EXPECT_TRUE(Page()->SearchBox()->isClearButtonEnabled());
}
} // namespace

namespace {
// How many pixel columns of the grid's "Size" cell in `row` hold the size bar's colour.
int BarColumns(TStringGridView* view, int row) {
  // Cell column 2 is the "Size" cell. The viewport is grabbed as drawn, so the count is of pixels
  // actually painted.
  const QRect cell = view->CellRect(2, row);
  const QImage image = view->viewport()->grab().toImage();
  // The exact colour the size bar is painted with; any other shade in the cell is not counted.
  const QRgb bar = qRgb(0x99, 0xD1, 0xFF);
  int columns = 0;
  // Counts each x column once if any pixel in it has the bar colour, so the result is the bar's
  // width in pixels.
  for (int x = cell.left(); x <= cell.right(); ++x) {
    bool found = false;
    for (int y = cell.top(); y <= cell.bottom() && !found; ++y) found = image.pixel(x, y) == bar;
    if (found) ++columns;
  }
  return columns;
}

// The sizes are made exact: orders 4000 is the largest, so its bar fills the cell less 4 pixels,
// with 1 pixel allowed for rounding. Customers at 2000 gets about half of that, and products at 0
// gets no bar.
TEST_F(TablesGridTest, TheLargestTablesBarFillsTheCellLessFourAndDrawingReadsNoTableList) {
  main->show();
  for (const auto& table : *db->tables) table->Size = 0;
  db->GetTableByName(QStringLiteral("orders"))->Size = 4000;
  db->GetTableByName(QStringLiteral("customers"))->Size = 2000;
  Page()->Fill(db);
  EXPECT_EQ(Page()->LargestSize(), 4000);
  TStringGridView* view = Page()->GridView();
  const int orders = Page()->RowOfName(QStringLiteral("orders"));
  const int full = view->CellRect(2, orders).width() - 4;
  EXPECT_NEAR(BarColumns(view, orders), full, 1);
  const int half = full / 2;
  EXPECT_LE(std::abs(BarColumns(view, Page()->RowOfName(QStringLiteral("customers"))) - half), 1);
  EXPECT_EQ(BarColumns(view, Page()->RowOfName(QStringLiteral("products"))), 0);

  // A larger table in the catalog list changes nothing until the grid is filled again.
  db->GetTableByName(QStringLiteral("products"))->Size = 8000;
  // Products is raised to 8000 without a new `Fill`, and the forced repaint still scales by the
  // 4000 read at fill time. This shows that drawing does not read the catalog's table list.
  view->viewport()->repaint();
  EXPECT_NEAR(BarColumns(view, orders), full, 1);

  for (const auto& table : *db->tables) table->Size = 0;
  Page()->Fill(db);
  // With every size 0, the largest is 0 and not even the largest table gets a bar.
  EXPECT_EQ(BarColumns(view, orders), 0);  // all sizes 0: no bar at all
}

// The sizes of a SQLite file's tables need every page read: the first table's rows come
// first, the sizes once the window is back in its event loop.
TEST_F(TablesGridTest, TheSizesComeAfterTheFirstRows) {
  main->show();
  // Dropping the table list makes the click load it again, which sets off the size reading.
  db->tables.reset();
  main->DatabasesGridClick();
  const int orders = Page()->RowOfName(QStringLiteral("orders"));
  ASSERT_GT(orders, 0);
  EXPECT_TRUE(db->TableSizesPending());
  // Right after the click the sizes are still pending, so the cell shows "0" while the selected
  // table's rows are already in the data grid.
  EXPECT_EQ(Page()->Grid().Cell(2, orders), QStringLiteral("0"));
  EXPECT_GT(main->DataPage()->DataGrid().RowCount(), 2) << "the selected table's rows are in";
  // Waits up to 30 seconds for the pending sizes, then checks that the cell and the grid's largest
  // size take the values read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !db->TableSizesPending(); }, 30000));
  EXPECT_GT(db->GetTableByName(QStringLiteral("orders"))->Size, 0);
  EXPECT_EQ(Page()->Grid().Cell(2, orders), QString::number(db->GetTableByName(QStringLiteral("orders"))->Size));
  EXPECT_EQ(Page()->LargestSize(), db->MaxTableSize());
}
} // namespace

namespace {
// A letter in the columns grid opens the hidden search box with that letter in lower case and
// focuses it. "da" leaves only order_date, which becomes current.
TEST_F(TablesGridTest, ALetterInTheColumnsGridSearchesTheColumnsAndLeavingTheBoxEndsIt) {
  main->show();
  QApplication::setActiveWindow(main.get());
  main->SelectTable(QStringLiteral("orders"));
  TTablePages* pages = Page()->Pages();
  TStringGridView* columns = pages->ColumnsGridView();
  QLineEdit* box = pages->ColumnSearchBox();
  EXPECT_TRUE(box->isHidden());
  columns->setFocus();
  QTest::keyClicks(columns, QStringLiteral("D"));
  EXPECT_FALSE(box->isHidden());
  EXPECT_EQ(box->text(), QStringLiteral("d"));
  EXPECT_EQ(QApplication::focusWidget(), box);
  QTest::keyClick(box, Qt::Key_A);  // "da": order_date only
  const TStringGrid& grid = pages->ColumnsGrid();
  QStringList shown;
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.RowVisible(r)) shown << grid.Cell(1, r);
  EXPECT_EQ(shown, QStringList({QStringLiteral("order_date")}));
  EXPECT_EQ(grid.Cell(1, grid.CurrentRow()), QStringLiteral("order_date"));

  // Escape moves the focus to the tables grid, empties and hides the box, shows every row again,
  // and keeps order_date current.
  QTest::keyClick(box, Qt::Key_Escape);  // back to the tables grid; the box empties and hides
  EXPECT_EQ(QApplication::focusWidget(), Page()->GridView());
  EXPECT_TRUE(box->isHidden());
  EXPECT_EQ(box->text(), QString());
  EXPECT_EQ(grid.Cell(1, grid.CurrentRow()), QStringLiteral("order_date"));
  EXPECT_TRUE(grid.RowVisible(1));
}

// Ctrl+F in the indexes grid shows its filter; with "DATE" one row stays visible and becomes
// current. A second Ctrl+F hides and empties the filter and shows the rows again.
TEST_F(TablesGridTest, CtrlFInTheIndexesGridOpensAndClosesItsFilter) {
  main->show();
  QApplication::setActiveWindow(main.get());
  main->SelectTable(QStringLiteral("orders"));
  TTablePages* pages = Page()->Pages();
  pages->setCurrentWidget(pages->IndexesPage());
  TStringGridView* indexes = pages->IndexesGridView();
  QLineEdit* filter = pages->IndexFilterBox();
  EXPECT_EQ(filter->objectName(), QStringLiteral("Edit2"));
  QTest::keyClick(indexes, Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(filter->isHidden());
  filter->setText(QStringLiteral("DATE"));
  const TStringGrid& grid = pages->IndexesGrid();
  int shown = 0;
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.RowVisible(r)) ++shown;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(grid.Cell(1, grid.CurrentRow()), QStringLiteral("ix_orders_date"));
  QTest::keyClick(indexes, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(filter->isHidden());
  EXPECT_EQ(filter->text(), QString());
  EXPECT_TRUE(grid.RowVisible(1));
}
} // namespace
