// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/diagram/FkDiagramPainter.h"

#include <gtest/gtest.h>

namespace {
namespace C = FkDiagramColors;

TFkDiagramInput Orders() {
  TFkDiagramInput input;
  input.table = QStringLiteral("orders");
  input.objectWord = QStringLiteral("table");
  input.pkColumns = QStringLiteral("id");
  input.description = QStringLiteral("Orders placed by customers");
  input.incoming = {{"order_items", "order_id", "id"}};
  input.outgoing = {{"customers", "customer_id", "id"}};
  return input;
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Pixels that differ from the background inside the rectangle (inclusive).
int Drawn(const QImage& image, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += At(image, x, y) != C::Background ? 1 : 0;
  return count;
}

TEST(FkDiagramPainter, DrawsTheColoursWhereTheLayoutPutsThem) {
  const TFkDiagramGeometry g = FkDiagramLayout(Orders(), 990, 600);
  const QImage image = PaintFkDiagram(g);
  ASSERT_EQ(image.size(), QSize(990, 600));
  EXPECT_EQ(image.format(), QImage::Format_RGB888);
  EXPECT_EQ(At(image, 1, 1), C::Background);
  EXPECT_EQ(At(image, 8, 95), C::Rule);         // the rule under the head
  EXPECT_EQ(At(image, 3, 300), C::Rule);        // the frame
  EXPECT_EQ(At(image, 340, 580), C::BoxFill);   // the main box, off the dotted grid
  EXPECT_EQ(At(image, 20, 20), C::BoxFill);     // the head band
  // The incoming connector's arrow head points at (2c - 26, k) = (634, 185).
  EXPECT_EQ(At(image, 637, 185), C::Connector);
  // The outgoing connector starts at the side box's right edge (263, 125).
  EXPECT_EQ(At(image, 266, 125), C::Connector);
  // The side box frame on the right, away from its name.
  EXPECT_EQ(At(image, 727, 300), C::Connector);
}

TEST(FkDiagramPainter, ATableWithoutKeysGetsFrameHeadAndMainBoxOnly) {
  TFkDiagramInput input = Orders();
  input.incoming.clear();
  input.outgoing.clear();
  const QImage image = PaintFkDiagram(FkDiagramLayout(input, 600, 400));
  EXPECT_EQ(Drawn(image, 4, 96, 299, 396), 0);  // the left column is empty
  EXPECT_EQ(At(image, 300, 200), C::Rule);      // c = w div 2
  EXPECT_EQ(At(image, 310, 390), C::BoxFill);
  EXPECT_GT(Drawn(image, 15, 15, 585, 80), 0);

  const QImage withKeys = PaintFkDiagram(FkDiagramLayout(Orders(), 600, 400));
  EXPECT_GT(Drawn(withKeys, 4, 96, 199, 396), 0);
}

TEST(FkDiagramPainter, SmallPagesDrawWithoutFailing) {
  for (const QSize size : {QSize(300, 50), QSize(20, 20), QSize(1, 1), QSize(200, 99)}) {
    const QImage image = PaintFkDiagram(FkDiagramLayout(Orders(), size.width(), size.height()));
    EXPECT_EQ(image.size(), size);
  }
  EXPECT_TRUE(PaintFkDiagram(FkDiagramLayout(Orders(), 0, 0)).isNull());
  EXPECT_TRUE(PaintFkDiagram(FkDiagramLayout(Orders(), -5, 10)).isNull());
}
}  // namespace
