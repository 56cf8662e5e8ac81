// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/RoutineFilter.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// Checks FilterRoutineRows in two forms. One form matches filter text against a single grid
// column. The other also weighs type toggles and favourites against a routine list that lines up
// with the grid's data rows. Each test builds a grid with one fixed header row and puts the names
// in column 1 from row 1 down. It then calls the filter and reads RowVisible row by row. In the
// first two tests the return value must equal the number of data rows left visible.
struct TFilterCase {
  const char* text;
  std::vector<bool> shown;  // rows 1..3: sp_AddOrder, fn_total, sp_add_[x]
  int found;
};

TEST(RoutineFilterTest, RowsAreHiddenOrShownByTheirUpperCasedName) {
  // Matching ignores letter case and looks anywhere in the name: "FN_" hits the start of fn_total,
  // "_[x]" the end of sp_add_[x]. A text that starts with '[' is cut to what lies inside its first
  // bracket pair, so "[]" searches for nothing and shows every row.
  const std::vector<TFilterCase> cases = {
      {"", {true, true, true}, 3},
      {"add", {true, false, true}, 2},         // letter case ignored
      {"FN_", {false, true, false}, 1},
      {"zzz", {false, false, false}, 0},
      {"[total] more", {false, true, false}, 1},  // only the part in brackets counts
      {"[]", {true, true, true}, 3},
      {"_[x]", {false, false, true}, 1},       // a bracket later in the text is plain text
  };
  // Three columns and four rows: the header plus the three names, which sit in column 1 as the
  // second argument to FilterRoutineRows says.
  TStringGrid grid(3, 4);
  grid.SetFixedRows(1);
  grid.SetRowCells(0, {QString(), QStringLiteral("Name"), QStringLiteral("Type")});
  grid.SetRowCells(1, {QString(), QStringLiteral("sp_AddOrder"), QStringLiteral("PROCEDURE")});
  grid.SetRowCells(2, {QString(), QStringLiteral("fn_total"), QStringLiteral("FUNCTION")});
  grid.SetRowCells(3, {QString(), QStringLiteral("sp_add_[x]"), QStringLiteral("PROCEDURE")});
  for (const TFilterCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The same grid is filtered case after case, so each call must show rows again as well as hide
    // them; "[]" after "zzz" fails if rows hidden earlier stay hidden.
    EXPECT_EQ(FilterRoutineRows(grid, 1, QString::fromUtf8(c.text)), c.found);
    EXPECT_TRUE(grid.RowVisible(0));  // the header never hides
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(grid.RowVisible(r), c.shown[static_cast<size_t>(r - 1)]) << "row " << r;
      // A visible row must also be back at the default height, so showing a row again after an
      // earlier case hid it has to restore its height too.
      if (c.shown[static_cast<size_t>(r - 1)]) {
        EXPECT_EQ(grid.RowHeight(r), grid.DefaultRowHeight());
      }
    }
  }
}
} // namespace

namespace {
struct TRoutineCase {
  const char* name;
  const char* text;
  bool fn;
  bool pr;
  bool tr;
  bool favouritesOnly;
  QStringList shown;
};

class RoutineToggleFilterTest : public ::testing::TestWithParam<TRoutineCase> {};

// MS SQL routines: dbo_report (procedure), f_total (function, a favourite), trg_x
// (trigger), proc_a (procedure).
TEST_P(RoutineToggleFilterTest, RowsShowWhenTheTextTheTogglesAndFavouritesAllowThem) {
  const TRoutineCase& c = GetParam();
  TDb db;
  db.driverId = QStringLiteral("MsSql");
  TFunctionList routines;
  // The first argument is the routine's type code and the last its name; the three fields between
  // stay empty here.
  const auto add = [&routines](const char* type, const char* name) {
    routines.push_back(std::make_unique<TFunction>(QString::fromLatin1(type), QString(), QString(), QString(),
                                                   QString::fromLatin1(name)));
  };
  add("P ", "dbo_report");
  add("FN", "f_total");
  add("TR", "trg_x");
  add("P ", "proc_a");
  // Makes f_total the only favourite, the one routine that favouritesOnly keeps.
  routines[1]->highlighting = true;
  TStringGrid grid(3, 5);
  grid.SetFixedRows(1);
  // Row r holds routines[r - 1], so rows pair with routines by position; no type is written to the
  // grid, so the FN, PR and TR toggles can only judge types from the routine list.
  for (int r = 1; r <= 4; ++r) grid.SetCell(1, r, routines[static_cast<size_t>(r - 1)]->Name);

  const TRoutineFilter filter{QString::fromUtf8(c.text), c.fn, c.pr, c.tr, c.favouritesOnly};
  // The return value counts the visible data rows, so it must equal the length of the expected
  // list.
  EXPECT_EQ(FilterRoutineRows(grid, db, routines, filter), c.shown.size());
  QStringList shown;
  for (int r = 1; r <= 4; ++r)
    if (grid.RowVisible(r)) shown << grid.Cell(1, r);
  EXPECT_EQ(shown, c.shown);
}

// With no toggle on, every type passes, and several toggles let any of their types through. Text,
// toggles and favourites must all agree: "proc" with FN finds nothing, because f_total fails the
// text and the procedures fail the toggle. A comma list of bracketed names shows exactly those
// names, letter case ignored ([F_TOTAL] finds f_total), in grid order rather than list order.
// "[dbo].[proc]" searches only "dbo".
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineToggleFilterTest,
    ::testing::Values(
        TRoutineCase{"no toggle shows all", "", false, false, false, false,
                     {QStringLiteral("dbo_report"), QStringLiteral("f_total"), QStringLiteral("trg_x"), QStringLiteral("proc_a")}},
        TRoutineCase{"bracketed text searches its first part", "[dbo].[proc]", false, false, false, false, {QStringLiteral("dbo_report")}},
        TRoutineCase{"FN shows functions", "", true, false, false, false, {QStringLiteral("f_total")}},
        TRoutineCase{"PR and TR", "", false, true, true, false,
                     {QStringLiteral("dbo_report"), QStringLiteral("trg_x"), QStringLiteral("proc_a")}},
        TRoutineCase{"toggle and text together", "proc", true, false, false, false, {}},
        TRoutineCase{"pasted list", "[proc_a], [F_TOTAL]", false, false, false, false,
                     {QStringLiteral("f_total"), QStringLiteral("proc_a")}},
        TRoutineCase{"pasted list with a toggle", "[proc_a], [f_total]", false, true, false, false, {QStringLiteral("proc_a")}},
        TRoutineCase{"favourites only", "", false, false, false, true, {QStringLiteral("f_total")}},
        TRoutineCase{"favourites only and a toggle", "", false, true, false, true, {}}),
    TCaseName());

// A grid with one data row and an empty routine list do not pair up, so the call returns 0 and row
// 1 keeps its visibility.
TEST(RoutineToggleFilterGridTest, AGridThatDoesNotHoldOneRowPerRoutineIsLeftAlone) {
  TDb db;
  TFunctionList routines;
  TStringGrid grid(3, 2);
  grid.SetFixedRows(1);
  EXPECT_EQ(FilterRoutineRows(grid, db, routines, TRoutineFilter{}), 0);
  EXPECT_TRUE(grid.RowVisible(1));
}
} // namespace

namespace {
// A MySQL list of one quoted routine (what a search with one match puts into the box) shows
// that routine; names with a doubled quote are read back whole.
TEST(RoutineQuotedNameTest, OneQuotedNameOrAListShowsExactlyThoseRoutines) {
  // MySQL quotes names with backticks, and a backtick inside a name is written twice, so `a``b` is
  // read back as a`b.
  TDb db;
  db.driverId = QStringLiteral("mysql");
  TFunctionList routines;
  for (const char* name : {"proc_a", "proc_ab", "a`b"})
    routines.push_back(std::make_unique<TFunction>(QStringLiteral("P "), QString(), QString(), QString(), QString::fromLatin1(name)));
  TStringGrid grid(3, 4);
  grid.SetFixedRows(1);
  for (int r = 1; r <= 3; ++r) grid.SetCell(1, r, routines[static_cast<size_t>(r - 1)]->Name);
  // Each call filters the same grid again and returns the visible names in row order.
  const auto shown = [&](const QString& text) {
    FilterRoutineRows(grid, db, routines, TRoutineFilter{text, false, false, false, false});
    QStringList names;
    for (int r = 1; r <= 3; ++r)
      if (grid.RowVisible(r)) names << grid.Cell(1, r);
    return names;
  };
  // One quoted name matches only that exact name, so `proc_a` hides proc_ab; the bare proc_a in
  // the last check is a plain search and shows both.
  EXPECT_EQ(shown(QStringLiteral("`proc_a`")), QStringList{QStringLiteral("proc_a")});
  EXPECT_EQ(shown(QStringLiteral("`a``b`")), QStringList{QStringLiteral("a`b")});
  // The result keeps grid order, proc_ab before a`b, though the text names them the other way
  // round.
  EXPECT_EQ(shown(QStringLiteral("`a``b`, `proc_ab`")), (QStringList{QStringLiteral("proc_ab"), QStringLiteral("a`b")}));
  EXPECT_EQ(shown(QStringLiteral("proc_a")), (QStringList{QStringLiteral("proc_a"), QStringLiteral("proc_ab")}));
}
} // namespace
