// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/widgets/TStringGridView.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridModel.h"

#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <tuple>

namespace {

// A grid of `cols` x `rows` with the header row and the row-marker column, filled "c<col>r<row>".
void Fill(TStringGrid& grid, int cols, int rows) {
  // One batch, so a view already attached sees a single reset instead of a signal per cell.
  grid.BeginUpdate();
  grid.SetSize(cols, rows);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) grid.SetCell(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
  grid.EndUpdate();
}

void Show(TStringGridView& view) {
  view.resize(600, 400);
  view.show();
  // The window must be exposed before CellRect, clicks and scrolling have real geometry to work
  // on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
}

QPoint CellCenter(const TStringGridView& view, int col, int row) {
  // CellRect gives viewport coordinates, which is how the clicks and mapTo calls below use it.
  return view.CellRect(col, row).center();
}

}  // namespace

TEST(TStringGridView, ModelFollowsTheGrid) {
  TStringGrid grid;
  Fill(grid, 4, 3);
  TStringGridView view(&grid);
  const TStringGridModel* model = view.Model();
  // Row 0 is the column header and column 0 the row-marker header.
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->columnCount(), 3);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "c1r0");
  EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "c0r2");
  EXPECT_EQ(model->index(0, 0).data().toString(), "c1r1");
  EXPECT_FALSE(view.horizontalHeader()->isHidden());
  EXPECT_FALSE(view.verticalHeader()->isHidden());

  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
  // Grid cell (2, 2) maps to model index (1, 1), and one write emits one dataChanged.
  grid.SetCell(2, 2, QStringLiteral("x"));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), model->index(1, 1));
  EXPECT_EQ(model->index(1, 1).data().toString(), "x");
  QSignalSpy headerChanged(model, &QAbstractItemModel::headerDataChanged);
  // A write into row 0 is header text, so it emits headerDataChanged for model column 2.
  grid.SetCell(3, 0, QStringLiteral("name"));
  ASSERT_EQ(headerChanged.count(), 1);
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "name");

  grid.SetRowCount(10);
  EXPECT_EQ(model->rowCount(), 9);
  grid.SetColCount(6);
  EXPECT_EQ(model->columnCount(), 5);
  // Without a fixed column every grid column is a model column: model column 0 reads grid column 0
  // and the row header is hidden. The same holds for rows and the column header below.
  grid.SetFixedCols(0);
  EXPECT_EQ(model->columnCount(), 6);
  EXPECT_EQ(model->index(0, 0).data().toString(), "c0r1");
  EXPECT_TRUE(view.verticalHeader()->isHidden());
  grid.SetFixedRows(0);
  EXPECT_EQ(model->rowCount(), 10);
  EXPECT_TRUE(view.horizontalHeader()->isHidden());
}

TEST(TStringGridView, FurtherFixedRowsAndColumnsAreNotSelectable) {
  TStringGrid grid;
  Fill(grid, 4, 4);
  // Of two fixed rows and columns, only the first of each becomes a header. The second stays in
  // the model, so 4 grid rows give 3 model rows.
  grid.SetFixedRows(2);
  grid.SetFixedCols(2);
  TStringGridView view(&grid);
  const TStringGridModel* model = view.Model();
  EXPECT_EQ(model->rowCount(), 3);
  EXPECT_TRUE(model->index(0, 1).data(TStringGridModel::FixedRole).toBool());
  // Such a cell carries FixedRole and is only enabled, so it cannot be selected.
  EXPECT_EQ(model->flags(model->index(0, 1)), Qt::ItemIsEnabled);
  EXPECT_TRUE(model->index(1, 0).data(TStringGridModel::FixedRole).toBool());  // grid column 1
  EXPECT_FALSE(model->index(1, 1).data(TStringGridModel::FixedRole).toBool());
  EXPECT_TRUE(model->flags(model->index(1, 1)) & Qt::ItemIsSelectable);
  EXPECT_EQ(model->index(1, 1).data().toString(), "c2r2");
}

TEST(TStringGridView, HiddenColumnsAndRowsAreHidden) {
  TStringGrid grid;
  Fill(grid, 4, 6);
  TStringGridView view(&grid);
  // A grid width or height of -1 hides the matching view column or row, whose index is one less
  // than the grid index. Other values become the section size.
  grid.SetColWidth(2, -1);
  grid.SetRowHeight(3, -1);
  grid.SetColWidth(3, 91);
  grid.SetRowHeight(4, 33);
  EXPECT_TRUE(view.isColumnHidden(1));
  EXPECT_FALSE(view.isColumnHidden(0));
  EXPECT_TRUE(view.isRowHidden(2));
  EXPECT_FALSE(view.isRowHidden(1));
  EXPECT_EQ(view.columnWidth(2), 91);
  EXPECT_EQ(view.rowHeight(3), 33);
  EXPECT_EQ(view.rowHeight(0), grid.DefaultRowHeight());

  // Deleting a row above moves the hidden state up with the row.
  grid.DeleteRow(1);
  // Grid row 3, hidden, is now grid row 2 and view row 1. Grid row 4, with height 33, is now grid
  // row 3 and view row 2.
  EXPECT_TRUE(view.isRowHidden(1));
  EXPECT_FALSE(view.isRowHidden(2));
  EXPECT_EQ(view.rowHeight(2), 33);
  EXPECT_EQ(view.rowHeight(3), grid.DefaultRowHeight());

  // A positive size shows the section again.
  grid.SetColWidth(2, 50);
  grid.SetRowHeight(2, 20);
  EXPECT_FALSE(view.isColumnHidden(1));
  EXPECT_EQ(view.columnWidth(1), 50);
  EXPECT_FALSE(view.isRowHidden(1));

  // The header row and the marker column take their size from row 0 and column 0.
  grid.SetColWidth(0, 44);
  // The vertical header takes the width of grid column 0, and -1 hides it. Row 0's height does the
  // same for the horizontal header.
  EXPECT_EQ(view.verticalHeader()->width(), 44);
  grid.SetColWidth(0, -1);
  EXPECT_TRUE(view.verticalHeader()->isHidden());
  grid.SetRowHeight(0, -1);
  EXPECT_TRUE(view.horizontalHeader()->isHidden());
}

TEST(TStringGridView, ClickingACellMakesItTheGridsCurrentCell) {
  TStringGrid grid;
  Fill(grid, 5, 6);
  TStringGridView view(&grid);
  Show(view);
  QSignalSpy clicked(&view, &TStringGridView::cellClicked);
  QSignalSpy current(&grid, &TStringGrid::currentChanged);
  // The click lands on grid cell (3, 2). The grid's current cell, its one-cell selection and
  // cellClicked all use grid coordinates, not model ones.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellCenter(view, 3, 2));
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.CurrentRow(), 2);
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 2, 3, 2}));
  EXPECT_EQ(current.count(), 1);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
  EXPECT_EQ(clicked.at(0).at(1).toInt(), 2);

  // Shift+click spans the selection rectangle.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(view, 1, 4));
  // Shift spans from the earlier cell (3, 2) to (1, 4), giving {1, 2, 3, 4}, while the current
  // cell moves to the clicked one.
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.CurrentRow(), 4);
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 3, 4}));

  // Keys move the current cell.
  QTest::keyClick(&view, Qt::Key_Down);
  // Down moves from row 4 to row 5 and collapses the selection onto the new cell.
  EXPECT_EQ(grid.CurrentRow(), 5);
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 5, 1, 5}));
}

TEST(TStringGridView, SetCurrentInCodeMovesTheView) {
  TStringGrid grid;
  Fill(grid, 5, 400);
  TStringGridView view(&grid);
  Show(view);
  // Grid cell (2, 300) is model index (299, 1). The view makes it current, selects it and scrolls
  // to it.
  grid.SetCurrent(2, 300);
  EXPECT_EQ(view.currentIndex(), view.Model()->index(299, 1));
  EXPECT_TRUE(view.selectionModel()->isSelected(view.Model()->index(299, 1)));
  EXPECT_TRUE(view.viewport()->rect().contains(view.CellRect(2, 300)));  // scrolled into sight
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.CurrentRow(), 300);

  view.SetTopRow(100);
  EXPECT_EQ(view.TopRow(), 100);
  // The 400-pixel view shows more than five rows.
  EXPECT_GT(view.VisibleRowCount(), 5);

  grid.SetSelection({1, 10, 3, 12});
  // Columns 1 to 3 and rows 10 to 12 make 3 x 3 = 9 selected indexes.
  EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 9);

  // Row selection spans every column.
  view.SetRowSelect(true);
  grid.SetCurrent(2, 5);
  // With row selection the whole of model row 4 (grid row 5) is selected.
  EXPECT_TRUE(view.selectionModel()->isRowSelected(4, QModelIndex()));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellCenter(view, 3, 6));
  EXPECT_EQ(grid.CurrentRow(), 6);
  // The selection runs from the first non-fixed column, 1, to the last column, 4.
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 6, 4, 6}));

  // A reset of the grid keeps its current cell in the view.
  grid.SetCurrent(3, 7);
  // Inserting a row resets the model; the view's current index still maps to grid cell (3, 7),
  // model (6, 2).
  grid.InsertRow(1);
  EXPECT_EQ(view.currentIndex(), view.Model()->index(6, 2));
}

TEST(TStringGridView, DraggedColumnWidthsGoBackToTheGrid) {
  TStringGrid grid;
  Fill(grid, 4, 3);
  TStringGridView view(&grid);
  Show(view);
  view.horizontalHeader()->resizeSection(1, 123);
  // Model column 1 is grid column 2, so only that grid column takes the new width.
  EXPECT_EQ(grid.ColWidth(2), 123);
  EXPECT_EQ(grid.ColWidth(1), grid.DefaultColWidth());

  // A drag of the right edge of the column header's first section.
  QHeaderView* columns = view.horizontalHeader();
  // The last pixel inside section 0 is on its resize handle, so the press starts a resize rather
  // than a click.
  const int edge = columns->sectionViewportPosition(0) + columns->sectionSize(0) - 1;
  const int y = columns->height() / 2;
  QTest::mousePress(columns->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
  QTest::mouseMove(columns->viewport(), QPoint(edge + 20, y));
  QTest::mouseRelease(columns->viewport(), Qt::LeftButton, {}, QPoint(edge + 20, y));
  // A 20-pixel drag widens grid column 1 by 20.
  EXPECT_EQ(grid.ColWidth(1), grid.DefaultColWidth() + 20);

  // The grid learns the width its columns share: the viewport and the row-marker column.
  EXPECT_EQ(grid.ClientWidth(), view.viewport()->width() + view.verticalHeader()->width());
}

TEST(TStringGridView, CellsAreExposedToAccessibility) {
  TStringGrid grid;
  Fill(grid, 4, 3);
  TStringGridView view(&grid);
  view.SetName(QStringLiteral("TablesGrid"), QStringLiteral("Tables"));
  Show(view);
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->text(QAccessible::Name), "Tables");
  ASSERT_NE(table->tableInterface(), nullptr);
  // The accessible table counts model rows and columns, 2 x 3, without the fixed row and column.
  EXPECT_EQ(table->tableInterface()->rowCount(), 2);
  EXPECT_EQ(table->tableInterface()->columnCount(), 3);
  // Accessible cell (1, 2) is model (1, 2), which is grid cell (3, 2).
  QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), "c3r2");
  EXPECT_EQ(table->tableInterface()->columnDescription(0), "c1r0");  // the column header
  EXPECT_EQ(table->tableInterface()->rowDescription(1), "c0r2");     // the row marker
}

TEST(TStringGridView, HeaderClicksAndKeysAreReported) {
  TStringGrid grid;
  Fill(grid, 4, 5);
  TStringGridView view(&grid);
  Show(view);
  grid.SetCurrent(1, 1);
  QSignalSpy header(&view, &TStringGridView::headerClicked);
  QHeaderView* columns = view.horizontalHeader();
  // The middle of model section 2 in the header's viewport, which is grid column 3.
  const QPoint section(columns->sectionViewportPosition(2) + columns->sectionSize(2) / 2, columns->height() / 2);
  QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, section);
  ASSERT_EQ(header.count(), 1);
  EXPECT_EQ(header.at(0).at(0).toInt(), 3);
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 1, 1}));  // a header click selects nothing

  int col = -1;
  int row = -1;
  // CellAt takes view coordinates and answers grid coordinates, with row 0 for the column header.
  ASSERT_TRUE(view.CellAt(columns->mapTo(&view, section), col, row));
  EXPECT_EQ(col, 3);
  EXPECT_EQ(row, 0);
  ASSERT_TRUE(view.CellAt(view.viewport()->mapTo(&view, CellCenter(view, 2, 3)), col, row));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 3);

  // A handler that takes a key keeps it from the view.
  int keys = 0;
  // This handler leaves the event as it is, so the view still handles Down and moves from row 1 to
  // row 2.
  QObject::connect(&view, &TStringGridView::keyPressed, [&keys](QKeyEvent*) { ++keys; });
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(grid.CurrentRow(), 2);
  // Accepting Down here stops the view. Both handlers run on the next key, and the current row
  // stays 2.
  QObject::connect(&view, &TStringGridView::keyPressed, [](QKeyEvent* event) {
    if (event->key() == Qt::Key_Down) event->accept();
  });
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(grid.CurrentRow(), 2);
}

TEST(TStringGridView, DrawHookIsCalledForTheVisibleCells) {
  TStringGrid grid;
  Fill(grid, 5, 4);
  grid.SetColWidth(3, -1);
  TStringGridView view(&grid);
  std::set<std::tuple<int, int, bool>> drawn;
  // The hook receives grid coordinates and whether the cell is fixed. Returning true for cell (1,
  // 1) keeps its red fill in the picture.
  view.SetDrawCellHook([&](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    drawn.insert({col, row, state.Fixed});
    if (col == 1 && row == 1) {
      painter.fillRect(rect, Qt::red);
      return true;
    }
    return false;
  });
  Show(view);
  // Clearing after the window is shown leaves only the cells painted by the grab.
  drawn.clear();
  const QImage image = view.grab().toImage();
  EXPECT_TRUE(drawn.count({1, 1, false}));
  EXPECT_TRUE(drawn.count({4, 3, false}));
  EXPECT_TRUE(drawn.count({2, 0, true}));   // the column header
  EXPECT_TRUE(drawn.count({0, 2, true}));   // the row marker
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(drawn.count({3, r, r == 0})) << r;  // hidden column
  const QPoint inside = view.viewport()->mapTo(&view, CellCenter(view, 1, 1));
  // The grabbed image is in device pixels, so the logical point is scaled by the device pixel
  // ratio.
  EXPECT_EQ(image.pixelColor(inside * image.devicePixelRatio()), QColor(Qt::red));
}

TEST(TStringGridView, NamesAndEditing) {
  TStringGridView view;  // with a grid of its own
  // SetName sets the object and accessible names, and derives the header object names by appending
  // 'ColumnHeader' and 'RowHeader'.
  view.SetName(QStringLiteral("dataGrid"), QStringLiteral("Data"));
  EXPECT_EQ(view.objectName(), "dataGrid");
  EXPECT_EQ(view.accessibleName(), "Data");
  EXPECT_EQ(view.horizontalHeader()->objectName(), "dataGridColumnHeader");
  EXPECT_EQ(view.horizontalHeader()->accessibleName(), "Column headers");
  EXPECT_EQ(view.verticalHeader()->objectName(), "dataGridRowHeader");

  Fill(*view.Grid(), 3, 3);
  TStringGridModel* model = view.Model();
  // Model index (0, 0) is grid cell (1, 1), and setData refuses the write until SetEditable(true).
  EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("new")));
  view.SetEditable(true);
  EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("new")));
  EXPECT_EQ(view.Grid()->Cell(1, 1), "new");
}

TEST(TStringGridView, OutlivesItsGrid) {
  auto grid = std::make_unique<TStringGrid>();
  Fill(*grid, 3, 3);
  TStringGridView view(grid.get());
  Show(view);
  // With the grid destroyed the model reports no rows, and the view can still paint.
  grid.reset();
  EXPECT_EQ(view.Model()->rowCount(), 0);
  view.grab();
}

TEST(TStringGridView, ManyRowsAreReadOnlyWhereTheyAreDrawn) {
  constexpr int kRows = 300000;
  TStringGrid grid;
  TStringGridView view(&grid);
  int drawnCells = 0;
  view.SetDrawCellHook([&](QPainter&, const QRect&, int, int, const TCellDrawState&) {
    ++drawnCells;
    return false;
  });
  Show(view);

  // One batch for 300000 rows, so the view already shown gets a single reset.
  grid.BeginUpdate();
  grid.SetSize(6, kRows + 1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  for (int r = 1; r <= kRows; ++r) {
    const std::string number = std::to_string(r);
    for (int c = 0; c < 6; ++c) grid.SetCellUtf8(c, r, number);
  }
  grid.EndUpdate();
  EXPECT_EQ(view.Model()->rowCount(), kRows);
  // Only the drawing caused by the grab is counted.
  drawnCells = 0;
  view.grab();
  // Only what is on screen is drawn (and read).
  EXPECT_GT(drawnCells, 0);
  // Fewer than 200 of the roughly 1.8 million cells are drawn, so painting reads only the visible
  // ones.
  EXPECT_LT(drawnCells, 200);

  // Each width change reaches view column 1, and the last one, 89, stays.
  for (int width = 70; width < 90; ++width) grid.SetColWidth(2, width);
  EXPECT_EQ(view.columnWidth(1), 89);

  // Hiding every third row in one batch reaches the view.
  grid.BeginUpdate();
  // This hides grid rows 1, 4, 7 and so on, 100000 rows. View row r is grid row r + 1, so view row
  // kRows - 3 is grid row 299998, which is 1 + 3 × 99999.
  for (int r = 1; r <= kRows; r += 3) grid.SetRowHeight(r, -1);
  grid.EndUpdate();
  EXPECT_TRUE(view.isRowHidden(0));
  EXPECT_FALSE(view.isRowHidden(1));
  EXPECT_TRUE(view.isRowHidden(kRows - 3));
  grid.SetCurrent(2, kRows);
  // The last grid row, 300000, is model row 299999.
  EXPECT_EQ(view.currentIndex(), view.Model()->index(kRows - 1, 1));
}
