// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/diagram/FkDiagramGeometry.h"

#include "support/CaseName.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Builds the input for table "orders" with the given numbers of incoming and outgoing keys. The
// first text of each key names the other table, which becomes the area's name ("in0", "out0",
// ...).
TFkDiagramInput Keys(int incoming, int outgoing) {
  TFkDiagramInput input;
  input.table = QStringLiteral("orders");
  for (int i = 0; i < incoming; ++i)
    input.incoming.push_back({QStringLiteral("in%1").arg(i), QStringLiteral("order_id"), QStringLiteral("id%1").arg(i)});
  for (int i = 0; i < outgoing; ++i)
    input.outgoing.push_back({QStringLiteral("out%1").arg(i), QStringLiteral("ref%1").arg(i), QStringLiteral("id")});
  return input;
}

// One layout case: page size w by h, n incoming and m outgoing keys, the expected column width c,
// the expected leading areas and the expected total number of areas.
struct TLayoutCase {
  const char* name;
  int w, h, n, m;
  int c;
  std::vector<TArea> areas;  // empty: only the count is checked (see areaCount)
  size_t areaCount;
};

class FkDiagramLayoutCases : public ::testing::TestWithParam<TLayoutCase> {};

// Checks c and the area count, then only as many areas as the case lists. The loop stops at the
// shorter list, so a short result is never read past its end.
TEST_P(FkDiagramLayoutCases, GivesTheAreasInDrawingOrder) {
  const TLayoutCase& t = GetParam();
  const TFkDiagramGeometry g = FkDiagramLayout(Keys(t.n, t.m), t.w, t.h);
  EXPECT_EQ(g.c, t.c);
  EXPECT_EQ(g.areas.size(), t.areaCount);
  for (size_t i = 0; i < t.areas.size() && i < g.areas.size(); ++i) EXPECT_EQ(g.areas[i], t.areas[i]) << "area " << i;
}

// Side boxes are round(0.75c) wide and sit 15 from the page edge, outgoing on the left and
// incoming on the right. They share the height from 110 to h - 20 with gaps of 30: 600 high with
// two boxes gives (470 - 30) / 2 = 220 each. When a box would be 20 high or less, the keys get
// strips 5 high from 117 with a step of 20. c is w div 3 with incoming keys and w div 2 without
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, FkDiagramLayoutCases,
    ::testing::Values(
        // c = 330: round(2.25c) = 742 (742.5 to even), round(0.75c) = 248 (247.5 to even)
        TLayoutCase{"incoming and outgoing, c is w div 3", 990, 600, 2, 1, 330,
                    {{"in0", 727, 110, 975, 330}, {"in1", 727, 360, 975, 580}, {"out0", 15, 110, 263, 580}}, 3},
        TLayoutCase{"outgoing only, c is w div 2", 801, 500, 0, 2, 400,
                    {{"out0", 15, 110, 315, 280}, {"out1", 15, 310, 315, 480}}, 2},
        TLayoutCase{"many keys give strips", 900, 300, 10, 0, 300,
                    {{"in0", 660, 117, 885, 122}, {"in1", 660, 137, 885, 142}}, 10},
        TLayoutCase{"box of height 21 keeps its frame", 900, 151, 1, 0, 300, {{"in0", 660, 110, 885, 131}}, 1},
        TLayoutCase{"box of height 20 is a strip", 900, 150, 1, 0, 300, {{"in0", 660, 117, 885, 122}}, 1},
        TLayoutCase{"lower than the head", 300, 50, 1, 1, 100,
                    {{"in0", 210, 117, 285, 122}, {"out0", 15, 117, 90, 122}}, 2},
        TLayoutCase{"no size at all", 0, 0, 1, 1, 0, {{"in0", -15, 117, -15, 122}, {"out0", 15, 117, 15, 122}}, 2},
        TLayoutCase{"no keys", 600, 400, 0, 0, 300, {}, 0}),
    TCaseName());

// The strip case above lists the first two strips; the last one is the tenth area.
TEST(FkDiagramLayout, StripsFollowTheKeyOrder) {
  // Strips keep the key order: the tenth, in9, starts at 117 + 9 × 20 = 297.
  const TFkDiagramGeometry g = FkDiagramLayout(Keys(10, 0), 900, 300);
  ASSERT_EQ(g.areas.size(), 10U);
  EXPECT_EQ(g.areas[9], (TArea{"in9", 660, 297, 885, 302}));
}

// Counts the drawn items of one kind.
int CountKind(const TFkDiagramGeometry& g, TFkDiagramItem::TKind kind) {
  return static_cast<int>(std::count_if(g.items.begin(), g.items.end(), [kind](const auto& i) { return i.kind == kind; }));
}

TEST(FkDiagramLayout, EightKeysDropTheSideLabels) {
  using K = TFkDiagramItem::TKind;
  // Seven keys on one side give two labels each (14). At eight only one label per key remains (8),
  // while every key still gets its connector.
  EXPECT_EQ(CountKind(FkDiagramLayout(Keys(7, 0), 900, 900), K::Label), 14);
  EXPECT_EQ(CountKind(FkDiagramLayout(Keys(8, 0), 900, 900), K::Label), 8);
  EXPECT_EQ(CountKind(FkDiagramLayout(Keys(0, 7), 900, 900), K::Label), 14);
  EXPECT_EQ(CountKind(FkDiagramLayout(Keys(0, 8), 900, 900), K::Label), 8);
  EXPECT_EQ(CountKind(FkDiagramLayout(Keys(8, 8), 900, 900), K::Connector), 16);
}

TEST(FkDiagramLayout, ConsecutiveKeysToTheSameColumnsShareOneLabel) {
  TFkDiagramInput input;
  input.table = QStringLiteral("customers");
  // The first two keys both map customer_id to id and are neighbours, so they share a label. The
  // fourth maps the same columns but follows "notes", so it gets a label of its own.
  input.incoming = {{"orders", "customer_id", "id"}, {"invoices", "customer_id", "id"}, {"notes", "code", "code"},
                    {"returns", "customer_id", "id"}};
  const TFkDiagramGeometry g = FkDiagramLayout(input, 990, 900);
  using K = TFkDiagramItem::TKind;
  std::vector<TFkDiagramItem> mainLabels;
  std::vector<int> connectorEnds;
  for (const TFkDiagramItem& item : g.items) {
    // Main-box labels start at c + 26, which is 356 for c = 990 div 3 = 330.
    if (item.kind == K::Label && item.x1 == 356) mainLabels.push_back(item);
    if (item.kind == K::Connector) connectorEnds.push_back(item.y1);
  }
  ASSERT_EQ(mainLabels.size(), 3U);
  EXPECT_EQ(mainLabels[0], (TFkDiagramItem{K::Label, "id", 356, 175, 635, 200, true}));
  EXPECT_EQ(mainLabels[1].text, "code");
  EXPECT_EQ(mainLabels[2].y1, 245);
  // Labels step 35 down the main box, and each connector ends 10 below its label's top. The two
  // keys that share a label end at the same point, 185.
  EXPECT_EQ(connectorEnds, (std::vector<int>{185, 185, 220, 255}));
}

TEST(FkDiagramLayout, OutgoingKeysDrawBoxConnectorAndLabelsInOrder) {
  const TFkDiagramGeometry g = FkDiagramLayout(Keys(0, 1), 800, 500);
  using K = TFkDiagramItem::TKind;
  ASSERT_EQ(g.items.size(), 4U);
  // The side box is round(0.75 × 400) = 300 wide and fills the height from 110 to h - 20.
  EXPECT_EQ(g.items[0], (TFkDiagramItem{K::SideBox, "out0", 15, 110, 315, 480, true}));
  // The connector leaves the box's right edge 15 below its top and reaches the main box at x = c +
  // 26.
  EXPECT_EQ(g.items[1], (TFkDiagramItem{K::Connector, "", 315, 125, 426, 185, true}));
  // The side box shows the referenced column, "id", and the main box shows the key's own column,
  // "ref0".
  EXPECT_EQ(g.items[2], (TFkDiagramItem{K::Label, "id", 25, 145, 300, 170, true}));
  EXPECT_EQ(g.items[3], (TFkDiagramItem{K::Label, "ref0", 426, 175, 775, 200, true}));
}

// AreaAt returns the first area whose rectangle holds the point, edges included. (20, 20) is still
// inside the second area, while (21, 20) lies in none.
TEST(FkDiagramLayout, TheFirstOfOverlappingAreasWins) {
  TFkDiagramGeometry g;
  g.areas = {{"first", 0, 0, 10, 10}, {"second", 5, 5, 20, 20}};
  ASSERT_NE(g.AreaAt(7, 7), nullptr);
  EXPECT_EQ(g.AreaAt(7, 7)->table, "first");
  EXPECT_EQ(g.AreaAt(20, 20)->table, "second");
  EXPECT_EQ(g.AreaAt(21, 20), nullptr);
}
}  // namespace
