// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TFkDiagramPage.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
TFkDiagramInput Orders() {
  TFkDiagramInput input;
  input.table = QStringLiteral("orders");
  input.objectWord = QStringLiteral("table");
  input.incoming = {{"order_items", "order_id", "id"}};
  input.outgoing = {{"customers", "customer_id", "id"}};
  return input;
}

class TFkDiagramPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto c = std::make_unique<TScriptedClipboard>();
    clipboard = c.get();
    Platform().setClipboard(std::move(c));
    page.resize(900, 600);
  }
  QWidget* Picture() { return page.findChild<QWidget*>(QStringLiteral("FkDiagram2")); }
  QToolButton* Button(const char* name) { return page.findChild<QToolButton*>(QString::fromLatin1(name)); }

  TScriptedClipboard* clipboard = nullptr;
  TFkDiagramPage page;
};

// PaintFkDiagram2 on a page that is not yet shown leaves both the image and the clickable areas
// empty; the drawing happens only after show, at the picture widget's own size, not the 900x600
// given to the page.
TEST_F(TFkDiagramPageTest, AHiddenPageDrawsAtItsNextShowingAtItsOwnSize) {
  page.PaintFkDiagram2(Orders());
  EXPECT_TRUE(page.Image().isNull());
  EXPECT_TRUE(page.PaintAreas().empty());
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  // The drawing lands on a later event, so the wait pumps the event loop on each poll instead of
  // checking once.
  ASSERT_TRUE(WaitUntil([this] {
    QCoreApplication::processEvents();
    return !page.Image().isNull();
  }));
  EXPECT_EQ(page.Image().size(), Picture()->size());
  // One area per related table, incoming keys before outgoing ones: order_items from
  // Orders().incoming comes first, then customers from Orders().outgoing.
  ASSERT_EQ(page.PaintAreas().size(), 2U);
  EXPECT_EQ(page.PaintAreas()[0].table, QStringLiteral("order_items"));
  EXPECT_EQ(page.PaintAreas()[1].table, QStringLiteral("customers"));
}

// The page is shown before painting here, so PaintFkDiagram2 draws at once and `first` holds the
// 900x600 layout's picture size.
TEST_F(TFkDiagramPageTest, AResizeKeepsThePictureAndRefreshDrawsItAtTheNewSize) {
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  page.PaintFkDiagram2(Orders());
  const QSize first = page.Image().size();
  // Shrinking from 900x600 to 700x500 changes the picture widget's size, yet the stored image
  // keeps its old size until ToolButton17 redraws it.
  page.resize(700, 500);
  QCoreApplication::processEvents();
  EXPECT_EQ(page.Image().size(), first);
  Button("ToolButton17")->click();
  EXPECT_EQ(page.Image().size(), Picture()->size());
  // Guards against a redraw that reused the old size: the new picture size must differ from the
  // first one.
  EXPECT_NE(page.Image().size(), first);
}

// ToolButton18 places exactly the page's current image on the scripted clipboard installed in
// SetUp.
TEST_F(TFkDiagramPageTest, CopyPutsThePictureOnTheClipboard) {
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  page.PaintFkDiagram2(Orders());
  Button("ToolButton18")->click();
  EXPECT_EQ(clipboard->image().size(), Picture()->size());
  EXPECT_EQ(clipboard->image(), page.Image());
}

TEST_F(TFkDiagramPageTest, APressOnADrawnTableAsksForItAndOutsideDoesNothing) {
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  page.PaintFkDiagram2(Orders());
  QSignalSpy clicked(&page, &TFkDiagramPage::tableClicked);
  QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(5, 300));  // the frame's margin
  EXPECT_EQ(clicked.count(), 0);
  const TArea area = page.PaintAreas()[0];
  // An offset of (20, 40) from the area's top-left corner falls inside the first drawn table,
  // order_items, so the cursor turns into a pointing hand there.
  QTest::mouseMove(Picture(), QPoint(area.x1 + 20, area.y1 + 40));
  EXPECT_EQ(Picture()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(area.x1 + 20, area.y1 + 40));
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].toString(), QStringLiteral("order_items"));
  // Moving back into the margin must restore the arrow cursor, so the hover state is not left
  // behind by the earlier press.
  QTest::mouseMove(Picture(), QPoint(5, 300));
  EXPECT_EQ(Picture()->cursor().shape(), Qt::ArrowCursor);
}

// ToolButton15 stays hidden until SetDependencyTree supplies a command; a click then runs that
// command exactly once.
TEST_F(TFkDiagramPageTest, TheDependencyTreeButtonShowsOnceItsCommandIsSet) {
  page.show();
  EXPECT_FALSE(Button("ToolButton15")->isVisible());
  int runs = 0;
  page.SetDependencyTree([&runs] { ++runs; });
  EXPECT_TRUE(Button("ToolButton15")->isVisible());
  Button("ToolButton15")->click();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Button("ToolButton17")->isVisible());
  // Showing the extra button must not push the other buttons out of sight: the copy button's right
  // edge, in the picture's coordinates, stays within the picture's width.
  EXPECT_LE(Button("ToolButton18")->geometry().right() + Button("ToolButton18")->parentWidget()->x(), Picture()->width());
}
}  // namespace
