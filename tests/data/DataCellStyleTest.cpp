// SPDX-License-Identifier: GPL-3.0-or-later
// The look of data cells, header cells and row markers, as tables of cases.
#include "data/DataCellStyle.h"

#include "catalog/TTable.h"
#include "data/TFormat.h"
#include "data/TOptColor.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"

#include <gtest/gtest.h>

namespace {
class DataCellStyleTest : public ::testing::Test {
protected:
  // TOptColor::Init must run before the option colours below are read.
  void SetUp() override { TOptColor::Init(); }
};

// Turns an option's stored colour into a QColor so it can be compared with a computed style.
QColor opt(const TOptColor* option) { return ColorToQColor(option->Color); }

TEST_F(DataCellStyleTest, DataCellsTableOfCases) {
  const QColor window(Qt::white);
  struct Case {
    const char* name;
    TDataCellInput in;
    QColor fill;
    QColor text;
    bool right;
    bool silver;
    QString shown;
  };
  // input builds a cell with only its text set. with copies a cell, applies one change and returns
  // the copy.
  auto input = [](const QString& text) {
    TDataCellInput in;
    in.text = text;
    return in;
  };
  auto with = [](TDataCellInput in, const std::function<void(TDataCellInput&)>& change) {
    change(in);
    return in;
  };
  const QColor textColor = opt(OptColorDataText);
  const QColor numColor = opt(OptColorDataNum);
  const QColor dateColor = opt(OptColorDataDate);
  const QColor rowColor = opt(OptColorDataSelectedRow);
  const QColor sameColor = opt(OptColorDataSameValue);
  const QColor grey(Qt::gray);
  // The precedence these cases show is: selected, then same value, then the selection's top row,
  // then the window colour. NULL gets kNullCellColor and grey text unless it is selected. Numeric
  // cells are right-aligned. Grouping applies only to numeric integers from 1000 up, not to
  // negative numbers, decimals, or columns with display fields. A search hit only sets the silver
  // background.
  const Case cases[] = {
      {"plain text", input("abc"), window, textColor, false, false, "abc"},
      {"selected", with(input("abc"), [](auto& c) { c.selected = true; }), kSelectedCellColor, textColor, false, false, "abc"},
      {"selection's top row", with(input("abc"), [](auto& c) { c.selectionTopRow = true; }), rowColor, textColor, false, false, "abc"},
      {"same value as the current cell", with(input("abc"), [](auto& c) { c.sameValueAsCurrent = true; }), sameColor, textColor, false,
       false, "abc"},
      {"same value wins over the row colour",
       with(input("abc"), [](auto& c) { c.sameValueAsCurrent = c.selectionTopRow = true; }), sameColor, textColor, false, false, "abc"},
      {"selected wins over the same value", with(input("abc"), [](auto& c) { c.sameValueAsCurrent = c.selected = true; }),
       kSelectedCellColor, textColor, false, false, "abc"},
      {"NULL", with(input(nullV), [](auto& c) { c.isNull = true; }), kNullCellColor, grey, false, false, "NULL"},
      {"NULL selected", with(input(nullV), [](auto& c) { c.isNull = c.selected = true; }), kSelectedCellColor, grey, false, false,
       "NULL"},
      {"NULL in a numeric column", with(input(nullV), [](auto& c) { c.isNull = c.numeric = true; }), kNullCellColor, grey, true, false,
       "NULL"},
      {"number grouped", with(input("1234567"), [](auto& c) { c.numeric = true; }), window, numColor, true, false, "1 234 567"},
      {"999 stays", with(input("999"), [](auto& c) { c.numeric = true; }), window, numColor, true, false, "999"},
      {"1000 grouped", with(input("1000"), [](auto& c) { c.numeric = true; }), window, numColor, true, false, "1 000"},
      {"negative not above 999", with(input("-5000"), [](auto& c) { c.numeric = true; }), window, numColor, true, false, "-5000"},
      {"decimal stays", with(input("1234.5"), [](auto& c) { c.numeric = true; }), window, numColor, true, false, "1234.5"},
      {"display-field column not grouped", with(input("12345"), [](auto& c) { c.numeric = c.hasFkDisplayFields = true; }), window,
       numColor, true, false, "12345"},
      {"text column digits not grouped", input("12345"), window, textColor, false, false, "12345"},
      {"date", with(input("2024-01-02"), [](auto& c) { c.date = true; }), window, dateColor, false, false, "2024-01-02"},
      {"search hit", with(input("abc"), [](auto& c) { c.matchesSearch = true; }), window, textColor, false, true, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDataCellStyle style = DataCellStyle(c.in, window);
    EXPECT_EQ(style.fill, c.fill);
    EXPECT_EQ(style.textColor, c.text);
    EXPECT_EQ(style.alignRight, c.right);
    EXPECT_EQ(style.silverBackground, c.silver);
    EXPECT_EQ(style.displayText, c.shown);
  }
}

// Input is UTF-8, and the prefix ends at the first CRLF or LF. maxChars counts UTF-16 units, so a
// limit of 1 on an emoji keeps only its first surrogate.
TEST_F(DataCellStyleTest, DisplayPrefixStopsAtTheFirstLineAndTheWidth) {
  struct Case {
    std::string utf8;
    int maxChars;
    QString shown;
  };
  const Case cases[] = {
      {"abc", 10, "abc"},
      {"first\r\nsecond", 50, "first"},
      {"first\nsecond", 50, "first"},
      {"abcdef", 3, "abc"},
      {"\xC5\xA1\xC5\xA1\xC5\xA1\xC5\xA1", 3, QString::fromUtf8("\xC5\xA1\xC5\xA1\xC5\xA1")},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, QString::fromUtf8("\xF0\x9F\x98\x80").left(1)},
      {"", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CellDisplayPrefix(c.utf8, c.maxChars), c.shown) << c.utf8;
  // Five megabytes on one line: only the visible part is read.
  const std::string big(size_t{5} * 1024 * 1024, 'a');
  EXPECT_EQ(CellDisplayPrefix(big, 200).size(), 200);
}

TEST_F(DataCellStyleTest, GroupedIntegerTableOfCases) {
  // A leading "+" is dropped. Negative numbers, text with non-digits or blanks, and the 23-digit
  // number all come back unchanged.
  const std::pair<QString, QString> cases[] = {
      {"0", "0"},      {"999", "999"},       {"1000", "1 000"}, {"+1234", "1 234"}, {"12a4", "12a4"}, {"", ""},
      {"1 000", "1 000"}, {"99999999999999999999999", "99999999999999999999999"}, {"-1000", "-1000"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(GroupedInteger(text), shown) << text.toStdString();
}

TEST_F(DataCellStyleTest, HeaderIconsStandAfterTheTextOrInsideTheLeftEdge) {
  struct Case {
    const char* name;
    THeaderCellInput in;
    bool highlight;
    QList<THeaderIconPlace> icons;
  };
  auto header = [](int left, int textWidth, bool numeric, bool primary, bool references, bool referenced, bool sorted = false) {
    THeaderCellInput in;
    in.cellLeft = left;
    in.textWidth = textWidth;
    in.numeric = numeric;
    in.primary = primary;
    in.references = references;
    in.referenced = referenced;
    in.sorted = sorted;
    return in;
  };
  using I = THeaderIcon;
  // Icons are placed 15 px apart in the fixed order PrimaryKey, References, Referenced, and
  // missing icons take no place. For a text column the first icon sits at left + text width + 5,
  // for example 100 + 30 + 5 = 135. For a numeric column it sits at left + 1 = 101. Sorting only
  // sets highlight.
  const Case cases[] = {
      {"no keys", header(100, 30, false, false, false, false), false, {}},
      {"primary key, text column", header(100, 30, false, true, false, false), false, {{I::PrimaryKey, 135}}},
      {"all three, text column", header(100, 30, false, true, true, true), false,
       {{I::PrimaryKey, 135}, {I::References, 150}, {I::Referenced, 165}}},
      {"all three, numeric column", header(100, 30, true, true, true, true), false,
       {{I::PrimaryKey, 101}, {I::References, 116}, {I::Referenced, 131}}},
      {"references only, numeric", header(0, 30, true, false, true, false), false, {{I::References, 1}}},
      {"referenced only, text", header(0, 10, false, false, false, true), false, {{I::Referenced, 15}}},
      {"sorted", header(0, 10, false, false, false, false, true), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const THeaderCellStyle style = HeaderCellStyle(c.in);
    EXPECT_EQ(style.highlight, c.highlight);
    // Header alignment follows the numeric flag, the same as for data cells.
    EXPECT_EQ(style.alignRight, c.in.numeric);
    EXPECT_EQ(style.icons, c.icons);
  }
}

TEST_F(DataCellStyleTest, RowMarkerTakesTheFirstRuleThatHolds) {
  TColumnList columns;
  for (const char* name : {"id", "qty", "state"}) {
    columns.push_back(std::make_unique<TColumn>());
    columns.back()->name = QString::fromUtf8(name);
  }
  // Grid column 0 holds the row marker text ".", so the columns id, qty and state sit in grid
  // columns 1 to 3.
  TStringGrid grid(4, 5);
  grid.SetRowCells(1, {".", "1", "6", "open"});
  grid.SetRowCells(2, {".", "2", "10", "open"});
  grid.SetRowCells(3, {".", "3", "50", "closed"});
  grid.SetRowCells(4, {".", "4", nullV, "odd"});
  std::vector<std::unique_ptr<TFormatBase>> rules;
  // The rule on "dropped" names a column missing from columns, so it never holds, even for rows
  // whose value is "open".
  rules.push_back(std::make_unique<TFormat>(clRed, QStringLiteral("dropped"), QStringLiteral("="), QStringLiteral("open")));
  rules.push_back(std::make_unique<TFormat>(clLime, QStringLiteral("qty"), QStringLiteral(">"), QStringLiteral("5")));
  rules.push_back(std::make_unique<TFormat>(clBlue, QStringLiteral("state"), QStringLiteral("contains"), QStringLiteral("o")));
  // NULL compares as its marker text, which sorts after "5".
  const std::optional<QColor> expected[] = {std::nullopt, ColorToQColor(clLime), ColorToQColor(clBlue), ColorToQColor(clLime),
                                            ColorToQColor(clLime)};
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(RowMarkerColor(rules, columns, grid, row), expected[row]) << row;

  // A rule whose colour could not be read stops the search and colours nothing.
  auto unreadable = std::make_unique<TFormat>();
  // Assign reads a text separated by "\b": colour, column, operator and value. Here the colour
  // name is unknown.
  unreadable->Assign(QStringLiteral("clNoSuchColour\bstate\b=\bopen"));
  rules.insert(rules.begin(), std::move(unreadable));
  // Row 1 meets the unreadable rule, so the search stops there with no colour. Row 3 is "closed",
  // so it fails that rule and goes on to the qty rule, which gives lime.
  EXPECT_EQ(RowMarkerColor(rules, columns, grid, 1), std::nullopt);
  EXPECT_EQ(RowMarkerColor(rules, columns, grid, 3), ColorToQColor(clLime));
}
}  // namespace
