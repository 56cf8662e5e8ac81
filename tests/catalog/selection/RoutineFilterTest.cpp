#include "catalog/selection/RoutineFilter.h"

#include "foundation/grid/TStringGrid.h"

#include <gtest/gtest.h>

namespace {
struct TFilterCase {
  const char* text;
  std::vector<bool> shown;  // rows 1..3: sp_AddOrder, fn_total, sp_add_[x]
  int found;
};

TEST(RoutineFilterTest, RowsAreHiddenOrShownByTheirUpperCasedName) {
  const std::vector<TFilterCase> cases = {
      {"", {true, true, true}, 3},
      {"add", {true, false, true}, 2},         // letter case ignored
      {"FN_", {false, true, false}, 1},
      {"zzz", {false, false, false}, 0},
      {"[total] more", {false, true, false}, 1},  // only the part in brackets counts
      {"[]", {true, true, true}, 3},
      {"_[x]", {false, false, true}, 1},       // a bracket later in the text is plain text
  };
  TStringGrid grid(3, 4);
  grid.SetFixedRows(1);
  grid.SetRowCells(0, {QString(), QStringLiteral("Name"), QStringLiteral("Type")});
  grid.SetRowCells(1, {QString(), QStringLiteral("sp_AddOrder"), QStringLiteral("PROCEDURE")});
  grid.SetRowCells(2, {QString(), QStringLiteral("fn_total"), QStringLiteral("FUNCTION")});
  grid.SetRowCells(3, {QString(), QStringLiteral("sp_add_[x]"), QStringLiteral("PROCEDURE")});
  for (const TFilterCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FilterRoutineRows(grid, 1, QString::fromUtf8(c.text)), c.found);
    EXPECT_TRUE(grid.RowVisible(0));  // the header never hides
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(grid.RowVisible(r), c.shown[static_cast<size_t>(r - 1)]) << "row " << r;
      if (c.shown[static_cast<size_t>(r - 1)]) {
        EXPECT_EQ(grid.RowHeight(r), grid.DefaultRowHeight());
      }
    }
  }
}
} // namespace
