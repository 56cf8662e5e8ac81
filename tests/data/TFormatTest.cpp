// SPDX-License-Identifier: GPL-3.0-or-later
// Conditional-format rules: comparisons, the first matching rule, and the text form.
#include "data/TFormat.h"
#include "foundation/sql/SqlMarkers.h"

#include <gtest/gtest.h>

namespace {
// The fields of a rule's text form are joined by this control character.
const QChar kSep(0x0008);

// Builds the text form that AsString is expected to give and that Assign reads.
QString Line(std::initializer_list<QString> fields) {
  QStringList list(fields);
  return list.join(kSep);
}

TEST(TFormatTest, RuleCases) {
  struct Case {
    const char* condition;
    const char* value;
    QString cell;
    bool holds;
  };
  // Each case compares the cell against the value as text, cell on the left. "50" > "5" holds and
  // "10" > "5" fails, because the first differing characters decide. = and contains are
  // case-sensitive, contains never matches an empty value, and any other condition never holds.
  const Case cases[] = {
      {">", "5", "6", true},           {">", "5", "50", true},
      {">", "5", "10", false},         {">", "5", "5", false},
      {">=", "5", "5", true},          {">=", "5", "10", false},
      {"<", "9", "10", true},          {"<", "b", "B", true},  // ordinal: upper case sorts first
      {"<=", "abc", "abc", true},      {"<=", "abc", "abd", false},
      {"=", "Abc", "Abc", true},       {"=", "Abc", "abc", false},
      {"=", "", "", true},             {"contains", "na", "banana", true},
      {"contains", "NA", "banana", false}, {"contains", "", "banana", false},
      {"contains", "", "", false},     {"=", "null", nullV, false},
      {"contains", "l", nullV, true},  // NULL compares as the marker text
      {"like", "a", "a", false},       {"", "a", "a", false},
      {"==", "a", "a", false},
  };
  for (const Case& c : cases) {
    const TFormat rule(clRed, QStringLiteral("col"), QString::fromUtf8(c.condition), QString::fromUtf8(c.value));
    QBrush brush(Qt::white);
    // ChangeColorByRule reports whether the rule holds and paints the brush red only then.
    EXPECT_EQ(rule.ChangeColorByRule(brush, c.cell), c.holds) << c.condition << " " << c.value << " / " << c.cell.toStdString();
    EXPECT_EQ(brush.color(), c.holds ? QColor(Qt::red) : QColor(Qt::white)) << c.condition << " " << c.value;
  }
}

TEST(TFormatTest, FirstMatchingRuleWinsAndRulesOnMissingColumnsAreSkipped) {
  std::vector<std::unique_ptr<TFormatBase>> rules;
  rules.push_back(std::make_unique<TFormat>(clRed, QStringLiteral("dropped"), QStringLiteral("="), QStringLiteral("1")));
  rules.push_back(std::make_unique<TFormat>(clLime, QStringLiteral("qty"), QStringLiteral(">"), QStringLiteral("5")));
  rules.push_back(std::make_unique<TFormat>(clBlue, QStringLiteral("qty"), QStringLiteral(">"), QStringLiteral("1")));
  rules.push_back(std::make_unique<TFormat>(clAqua, QStringLiteral("Name"), QStringLiteral("contains"), QStringLiteral("x")));
  const QStringList columns{"id", "qty", "name"};
  // Rules are tried in list order. The rule on dropped is skipped because no column has that name;
  // then qty > 5 holds for "7".
  EXPECT_EQ(FirstMatchingFormat(rules, columns, {"1", "7", "x"}), rules[1].get());
  // For "3", qty > 5 fails and qty > 1 holds, so the third rule wins.
  EXPECT_EQ(FirstMatchingFormat(rules, columns, {"1", "3", "x"}), rules[2].get());
  // "Name" is not "name": column names compare exactly
  EXPECT_EQ(FirstMatchingFormat(rules, columns, {"1", "0", "x"}), nullptr);
  EXPECT_EQ(FirstMatchingFormat(rules, columns, {"1"}), nullptr);  // a short row has no qty
  // GetColumnCol gives the index of the rule's column in a name list, or -1 when the column is
  // absent.
  EXPECT_EQ(static_cast<const TFormat*>(rules[1].get())->GetColumnCol(columns), 1);
  EXPECT_EQ(static_cast<const TFormat*>(rules[0].get())->GetColumnCol(columns), -1);
  TColumnList catalog;
  for (const char* name : {"id", "Name", "qty", "qty"}) {
    catalog.push_back(std::make_unique<TColumn>());
    catalog.back()->name = QString::fromUtf8(name);
  }
  // In the catalog list, qty appears at 2 and at 3, and the first is returned. Name matches only
  // the column spelt Name, at 1.
  EXPECT_EQ(static_cast<const TFormat*>(rules[1].get())->GetColumnCol(catalog), 2);  // the first of that name
  EXPECT_EQ(static_cast<const TFormat*>(rules[3].get())->GetColumnCol(catalog), 1);
  EXPECT_EQ(static_cast<const TFormat*>(rules[0].get())->GetColumnCol(catalog), -1);
}

TEST(TFormatTest, TextFormWithNamedAndHexadecimalColours) {
  const TFormat named(clMoneyGreen, QStringLiteral("state"), QStringLiteral("="), QStringLiteral("open"));
  // A colour that has a name is written by that name. Other colours are written as $ with eight
  // hex digits, so 0x00123456 gives $00123456.
  EXPECT_EQ(named.AsString(), Line({"clMoneyGreen", "state", "=", "open"}));
  const TFormat hex(0x00123456, QStringLiteral("qty"), QStringLiteral(">="), QStringLiteral("10"));
  EXPECT_EQ(hex.AsString(), Line({"$00123456", "qty", ">=", "10"}));

  TFormat read;
  // Assign reads the four fields back with the spaces inside them kept, and AsString gives the
  // same line again.
  ASSERT_TRUE(read.Assign(Line({"$00ABCDEF", "a b", "contains", "x y"})));
  EXPECT_EQ(read.color, 0x00ABCDEFu);
  EXPECT_EQ(read.column, QStringLiteral("a b"));
  EXPECT_EQ(read.condition, QStringLiteral("contains"));
  EXPECT_EQ(read.value, QStringLiteral("x y"));
  EXPECT_EQ(read.AsString(), Line({"$00ABCDEF", "a b", "contains", "x y"}));
  ASSERT_TRUE(read.Assign(Line({"clwindowtext", "c"})));  // names read in any letter case
  EXPECT_EQ(read.color, clWindowText);
  EXPECT_EQ(read.condition, QString());  // missing fields read as empty
  EXPECT_EQ(read.value, QString());
  EXPECT_EQ(read.AsString(), Line({"clWindowText", "c", "", ""}));
}

TEST(TFormatTest, AnUnreadableColourIsKeptAndColoursNothing) {
  TFormat rule;
  // Assign returns false for a colour it cannot read but keeps the fields, so AsString writes the
  // line back unchanged.
  EXPECT_FALSE(rule.Assign(Line({"reddish", "qty", "=", "1"})));
  EXPECT_FALSE(rule.HasColor());
  EXPECT_EQ(rule.AsString(), Line({"reddish", "qty", "=", "1"}));
  QBrush brush(Qt::white);
  // The rule still holds for "1", but with no colour the brush stays white.
  EXPECT_TRUE(rule.ChangeColorByRule(brush, QStringLiteral("1")));
  EXPECT_EQ(brush.color(), QColor(Qt::white));
  // Assigning a readable colour gives the rule its colour again.
  EXPECT_TRUE(rule.Assign(Line({"clRed", "qty", "=", "1"})));
  EXPECT_TRUE(rule.HasColor());
}
} // namespace
