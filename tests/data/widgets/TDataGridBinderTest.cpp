// SPDX-License-Identifier: GPL-3.0-or-later
// The data grid's widget side on a real SQLite table: drawing that pulls the next page, the
// key map, header ordering, hints, clicks and the widgets around the grid.
#include "DataGridFixture.h"

namespace {
class TDataGridBinderTest : public TDataGridFixture {};

TEST_F(TDataGridBinderTest, DrawingTheAutoLoadRowLoadsTheNextPage) {
  Open(QStringLiteral("big"));
  // The first load holds row 0, 1000 data rows and one extra last row marked "x" in column 0,
  // which is 1002 rows. Drawing that marked row is what asks for the next page.
  ASSERT_EQ(grid.RowCount(), 1002);
  ASSERT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
  Render();  // the top of the grid: nothing more is loaded
  EXPECT_EQ(grid.RowCount(), 1002);

  // Scrolling to the bottom brings the marked row into view. Drawing it loads the remaining 500,
  // so 1500 data rows plus row 0 give 1501, and the former marked row becomes an ordinary row
  // marked ".".
  view->scrollToBottom();
  Render();
  ASSERT_EQ(grid.RowCount(), 1501);
  EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("."));
  EXPECT_EQ(grid.Cell(1, 1500), QStringLiteral("1"));  // key descending: the last page ends at 1
  // With every row loaded, even the last row asks for no further page.
  EXPECT_FALSE(data->NeedsNextPage(1500));
}

TEST_F(TDataGridBinderTest, CellsAreDrawnWithTheirColours) {
  Open(QStringLiteral("big"));
  // Rows r hold id 1501 - r: row 1 is id 1500 (name NULL); rows 2 and 9 both have qty 1.
  grid.SetCurrent(3, 2);
  // Column 2 is name and column 3 is qty, which holds id % 7. Row 2 is id 1499 = 7·214 + 1 and row
  // 9 is id 1492 = 7·213 + 1, while row 3 is id 1498, a multiple of 7.
  ASSERT_EQ(grid.Cell(2, 1), nullV);
  ASSERT_EQ(grid.Cell(3, 2), grid.Cell(3, 9));
  ASSERT_NE(grid.Cell(3, 2), grid.Cell(3, 3));
  // The hint shows "NULL" for the null marker and the cell's text otherwise.
  EXPECT_EQ(binder->HintAt(2, 1), QStringLiteral("NULL"));
  EXPECT_EQ(binder->HintAt(2, 2), QStringLiteral("name 1499"));
  const QImage image = Render();
  // The grab covers the whole view, headers included, while CellRect is in viewport coordinates,
  // so every cell rectangle is shifted by the viewport's origin.
  const QPoint origin = view->viewport()->mapTo(view.get(), QPoint(0, 0));
  // Pixels compare as 8-bit RGB.
  const auto fill = [&](int col, int row) {
    // The pixel is taken one step inside the cell's top-left corner, past the grid line.
    return QColor(image.pixel(view->CellRect(col, row).translated(origin).topLeft() + QPoint(1, 1))).rgb();
  };
  EXPECT_EQ(fill(2, 1), kNullCellColor.rgb());
  EXPECT_EQ(fill(3, 2), kSelectedCellColor.rgb());
  EXPECT_EQ(fill(2, 2), ColorToQColor(OptColorDataSelectedRow->Color).rgb());  // the selection's row
  EXPECT_EQ(fill(3, 9), ColorToQColor(OptColorDataSameValue->Color).rgb());    // same value, current column
  // Column 3 is the current column and row 2 the current row, so cell (3,3) gets no highlight.
  // Cell (2,9) lies in neither the current row nor the current column and is not a null, so it is
  // drawn on the base colour too.
  EXPECT_EQ(fill(3, 3), view->palette().color(QPalette::Base).rgb());
  EXPECT_EQ(fill(2, 9), view->palette().color(QPalette::Base).rgb());
}

TEST_F(TDataGridBinderTest, SearchHitsStandOnSilver) {
  Open(QStringLiteral("big"));
  // A search on every column ("*") for text containing "name 1499" marks the matching cells.
  data->actualQueryKey = QStringLiteral("*");
  data->actualQueryValue = QStringLiteral("%name 1499%");
  const QImage image = Render();
  const QPoint origin = view->viewport()->mapTo(view.get(), QPoint(0, 0));
  const QColor silver = ColorToQColor(clSilver);
  const auto silverPixels = [&](int col, int row) {
    const QRect rect = view->CellRect(col, row).translated(origin);
    // Counts the pixels in the cell whose colour is exactly silver.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (QColor(image.pixel(x, y)) == silver) ++count;
    return count;
  };
  // The silver stands behind the whole text; elsewhere only a stray smoothed glyph pixel may match.
  EXPECT_GT(silverPixels(2, 2), 100);  // "name 1499"
  EXPECT_LT(silverPixels(2, 3), 20);   // "name 1498"
  EXPECT_LT(silverPixels(1, 2), 20);   // 1499 in the key column does not contain the text
}

TEST_F(TDataGridBinderTest, KeysReachTheirCommands) {
  Open(QStringLiteral("big"));
  grid.SetCurrent(2, 2);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    TDataCommand command;
  };
  // Ctrl with keypad 0 acts like Ctrl+Insert, and Ctrl+Shift with keypad 0 acts like
  // Ctrl+Shift+Insert. The keypad flag is what tells these apart from the digit row.
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, TDataCommand::Edit},
      {Qt::Key_F2, Qt::NoModifier, TDataCommand::Edit},
      {Qt::Key_F8, Qt::NoModifier, TDataCommand::SetNull},
      {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, TDataCommand::SetNull},
      {Qt::Key_Delete, Qt::ControlModifier, TDataCommand::DeleteRow},
      {Qt::Key_C, Qt::ControlModifier, TDataCommand::Copy},
      {Qt::Key_G, Qt::ControlModifier, TDataCommand::GoToColumn},
      {Qt::Key_A, Qt::ControlModifier, TDataCommand::SelectAll},
      {Qt::Key_V, Qt::ControlModifier, TDataCommand::Paste},
      {Qt::Key_Insert, Qt::ControlModifier, TDataCommand::Insert},
      {Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, TDataCommand::InsertAsCopy},
      {Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, TDataCommand::Insert},
      {Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier, TDataCommand::InsertAsCopy},
      {Qt::Key_F3, Qt::NoModifier, TDataCommand::OpenWww},
      {Qt::Key_F4, Qt::NoModifier, TDataCommand::Fill},
  };
  // The list is cleared before each key, so each key must give exactly one command, and the right
  // one.
  for (const Case& c : cases) {
    commands.clear();
    QTest::keyClick(view.get(), c.key, c.modifiers);
    EXPECT_EQ(commands, QList<TDataCommand>{c.command}) << "key " << c.key << " modifiers " << c.modifiers.toInt();
  }
  // The handler is called with this grid's controller.
  EXPECT_EQ(commandTarget, data.get());

  // Several cells selected: Ctrl+Del deletes the selected rows.
  grid.SetCurrent(1, 2, TGridRect{1, 2, 2, 4});
  commands.clear();
  // With several cells selected, the same Ctrl+Del gives DeleteRows instead of DeleteRow.
  QTest::keyClick(view.get(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(commands, QList<TDataCommand>{TDataCommand::DeleteRows});

  // Keys outside the map and the plain digit 0 run nothing.
  commands.clear();
  // Without the keypad flag, Ctrl+0 maps to nothing, and Ctrl+F5 is not in the map.
  QTest::keyClick(view.get(), Qt::Key_0, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_F5, Qt::ControlModifier);
  EXPECT_TRUE(commands.isEmpty());
}

TEST_F(TDataGridBinderTest, F5RefreshesAndArrowKeysSkipHiddenColumns) {
  Open(QStringLiteral("big"));
  // The rows are deleted behind the controller's back; F5 reloads, so the count becomes 100 of
  // 100.
  RunOrFail(*db, QStringLiteral("DELETE FROM big WHERE id > 100"));
  QTest::keyClick(view.get(), Qt::Key_F5);
  EXPECT_EQ(CountedRowsText(*data), QStringLiteral("100 / 100"));

  // HideCol counts from the first data column, so index 1 is grid column 2 and index 3 is grid
  // column 4.
  data->HideCol(1);  // grid column 2, "name"
  grid.SetCurrent(1, 1);
  // Right from column 1 jumps over hidden column 2 to column 3, and Left comes straight back to 1.
  QTest::keyClick(view.get(), Qt::Key_Right);
  EXPECT_EQ(grid.Col(), 3);
  QTest::keyClick(view.get(), Qt::Key_Left);
  EXPECT_EQ(grid.Col(), 1);
  data->HideCol(3);  // the last column, "cust_id"
  // End stops at column 3 because the last grid column, 4, is hidden.
  QTest::keyClick(view.get(), Qt::Key_End);
  EXPECT_EQ(grid.Col(), 3);
  // A hidden column cannot hold the current cell.
  grid.SetCurrent(2, 1);
  // The move away from hidden column 2 takes effect only once pending events have run; the current
  // cell then ends up in column 3.
  QApplication::processEvents();
  EXPECT_EQ(grid.Col(), 3);
}

TEST_F(TDataGridBinderTest, HeaderClicksToggleTheOrderAndBlockTheDoubleClickEditor) {
  Open(QStringLiteral("big"));
  QHeaderView* header = view->horizontalHeader();
  // HeaderX gives a point 4 pixels inside the left edge of the grid column's header section.
  const QPoint pos(HeaderX(3), header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pos);
  // The first click orders by qty ascending and reloads, so row 1 holds 0. The second click orders
  // descending, so row 1 holds 6, the largest id % 7. The order is also stored on the table as its
  // default.
  EXPECT_EQ(data->GetOrderBy(), QStringLiteral("`qty` ASC"));
  EXPECT_FALSE(data->FDoubleClickAllowed);
  EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("0"));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pos);
  EXPECT_EQ(data->GetOrderBy(), QStringLiteral("`qty` DESC"));
  EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("6"));
  EXPECT_EQ(db->GetTableByName(QStringLiteral("big"))->getDefaultOrderBy(), QStringLiteral("ORDER BY `qty` DESC"));

  // The double click that follows a header click does not edit; the next one does.
  const QRect cell = view->CellRect(2, 2);
  // Emitting the signal stands in for the double click that arrives right after a header click,
  // and it runs nothing. A real click followed by a double click on the cell then asks for Edit.
  emit view->cellDoubleClicked(2, 2);
  EXPECT_TRUE(commands.isEmpty());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(commands, QList<TDataCommand>{TDataCommand::Edit});
}

TEST_F(TDataGridBinderTest, StatusLineFollowsClicks) {
  Open(QStringLiteral("big"));
  QStringList shown;
  binder->SetStatusSink([&shown](const QString& text) { shown.append(text); });
  // A click on a qty cell puts the column's name at the start of the status line.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(3, 2).center());
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Column qty - "))) << shown.last().toStdString();
  // With three cells in one column selected, releasing the mouse shows an aggregate line; the
  // label is matched exactly as the code spells it.
  grid.SetCurrent(3, 1, TGridRect{3, 1, 3, 3});
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->CellRect(3, 3).center());
  EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Averrage: "))) << shown.last().toStdString();
}

TEST_F(TDataGridBinderTest, RightClickSelectsTheCellUnderTheMouse) {
  Open(QStringLiteral("big"));
  grid.SetCurrent(1, 1);
  // A right click moves the current cell to the cell under the mouse.
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->CellRect(3, 4).center());
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.CurrentRow(), 4);
  // Inside a selection of several cells the selection stays.
  grid.SetCurrent(1, 2, TGridRect{1, 2, 3, 5});
  // A right click inside a selection of several cells leaves that selection as it was.
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->CellRect(2, 3).center());
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 3, 5}));
}

TEST_F(TDataGridBinderTest, HintsShowTheCellTextOrNull) {
  Open(QStringLiteral("big"));
  const auto hintAt = [this](int col, int row) {
    const QPoint pos = view->CellRect(col, row).center();
    // A tooltip event at a cell's centre is sent straight to the viewport, and the hint it shows
    // is read back from QToolTip. The tooltip is hidden again after the checks.
    QHelpEvent help(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::text();
  };
  EXPECT_EQ(hintAt(2, 1), QStringLiteral("NULL"));
  EXPECT_EQ(hintAt(2, 3), QStringLiteral("name 1498"));
  QToolTip::hideText();
}

TEST_F(TDataGridBinderTest, ContextMenuRequestPreparesTheSharedMenuForThisGrid) {
  Open(QStringLiteral("big"));
  grid.SetCurrent(3, 2);
  const QPoint pos = view->CellRect(3, 2).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
  // A context menu event on the viewport shows the single shared menu and points it at this grid's
  // controller. The menu's first aggregate entry names the current column, qty.
  QApplication::sendEvent(view->viewport(), &event);
  TDataPopupMenu& menu = DataPopupMenu();
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.Current(), data.get());
  EXPECT_EQ(menu.MenuItemAggregate->actions().value(0)->text(), QStringLiteral("sum(qty): sum of all the values"));
  // The shared menu is hidden right away, so it is not left open across tests; TearDown also hides
  // it.
  menu.hide();
}

TEST_F(TDataGridBinderTest, RowMarkersTakeTheColourOfTheFirstRuleThatHolds) {
  Open(QStringLiteral("big"));
  TTable* table = data->table;
  ASSERT_NE(table, nullptr);
  // A single rule marks in red the rows whose qty equals 3.
  table->formatList.push_back(std::make_unique<TFormat>(clRed, QStringLiteral("qty"), QStringLiteral("="), QStringLiteral("3")));
  // Rows 1, 2, 3 hold ids 1500, 1499, 1498: qty 2, 1, 0; id 1495 (row 6) has qty 4, id 1494 (row 7) qty 3.
  ASSERT_EQ(grid.Cell(3, 7), QStringLiteral("3"));
  const QImage image = Render();
  const QHeaderView* rows = view->verticalHeader();
  const auto markerPixel = [&](int row) {
    // The pixel is taken halfway across the row header, 3 pixels below the row's section top, and
    // mapped into the grabbed image of the view.
    const QPoint inHeader(rows->width() / 2, rows->sectionViewportPosition(view->Model()->ModelRow(row)) + 3);
    return QColor(image.pixel(rows->viewport()->mapTo(view.get(), inHeader)));
  };
  // Row 7 holds qty 3 and is red; row 6 holds qty 4 and is not.
  EXPECT_EQ(markerPixel(7), ColorToQColor(clRed));
  EXPECT_NE(markerPixel(6), ColorToQColor(clRed));
}

TEST_F(TDataGridBinderTest, WidgetsAroundTheGridFollowTheController) {
  Open(QStringLiteral("big"));
  QLabel rowsLabel;
  QLabel nameLabel;
  QComboBox history;
  QPushButton undo;
  QStringList status;
  // Each widget gets the current state as soon as it is attached. The rows label reads "1 500 / 1
  // 500" with a grouping space, the name label shows the table, and the undo button is hidden.
  binder->SetRowsLabel(&rowsLabel);
  binder->SetNameLabel(&nameLabel);
  binder->SetHistoryComboBox(&history);
  binder->SetUndoButton(&undo);
  binder->SetStatusSink([&status](const QString& text) { status.append(text); });
  EXPECT_EQ(rowsLabel.text(), QStringLiteral("1 500 / 1 500"));
  EXPECT_EQ(nameLabel.text(), QStringLiteral("big"));
  EXPECT_TRUE(undo.isHidden());

  QString filter = QStringLiteral("id <= 20");
  // Running the filter updates the rows label to 20 of 1 500, puts the filter at the top of the
  // history and selects it there.
  data->RunFilter(filter, QString(), false);
  EXPECT_EQ(rowsLabel.text(), QStringLiteral("20 / 1 500"));
  ASSERT_GE(history.count(), 1);
  EXPECT_TRUE(history.itemText(0).startsWith(QStringLiteral("id <= 20")));
  EXPECT_EQ(history.currentIndex(), 0);
  data->SetUndoVisible(true);
  EXPECT_FALSE(undo.isHidden());
  data->UpdateStatus();
  EXPECT_FALSE(status.isEmpty());
}

TEST_F(TDataGridBinderTest, APageThatFailsIsReportedOnceNotOnEveryPaint) {
  Open(QStringLiteral("big"));
  RunOrFail(*db, QStringLiteral("DROP TABLE big"));
  // With the table dropped, the page load that the marked row asks for fails. Three paints give a
  // single report, and the marked row stays in place.
  view->scrollToBottom();
  Render();
  Render();
  Render();
  EXPECT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
}

TEST_F(TDataGridBinderTest, AControllerThatGoesAwayLeavesTheViewAlone) {
  Open(QStringLiteral("big"));
  // A QPointer turns null once the binder is deleted, so the test can see it go.
  QPointer<TDataGridBinder> guard(binder);
  data.reset();
  // Once the controller goes, the view no longer has a cell drawing hook.
  EXPECT_FALSE(view->DrawCellHook());
  grid.SetCurrent(2, 2);  // the grid outlives the controller
  QApplication::processEvents();
  // Keys and paints after that reach no command.
  QTest::keyClick(view.get(), Qt::Key_F2);
  Render();
  EXPECT_TRUE(commands.isEmpty());
  // The binder is deleted by a deferred delete event, so those events must be delivered before the
  // guard turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}
TEST_F(TDataGridBinderTest, TheKeyIconStandsInsideTheLeftEdgeOfANumericKeyColumn) {
  Open(QStringLiteral("big"));
  const QImage image = Render();
  const QHeaderView* header = view->horizontalHeader();
  const QColor gold(230, 180, 20);
  const auto iconPixel = [&](int col) {
    const int left = header->sectionViewportPosition(view->Model()->ModelCol(col));
    // The icon is at most 12 pixels high and centred in the header; for a 24-pixel header, top is
    // (24 − 12) / 2 = 6.
    const int top = (header->height() - qMin(12, header->height() - 2)) / 2;
    // The disc of the key icon: 1 pixel inside the cell, its middle 4 pixels further.
    return QColor(image.pixel(header->viewport()->mapTo(view.get(), QPoint(left + 1 + 4, top + 4)))).rgb();
  };
  EXPECT_EQ(iconPixel(1), gold.rgb());  // "id", the primary key
  EXPECT_NE(iconPixel(3), gold.rgb());  // "qty"
}

}  // namespace
