// SPDX-License-Identifier: GPL-3.0-or-later
// The default box's form of column defaults.
#include "DialectTestSupport.h"

#include "catalog/dialect/DefaultValue.h"

namespace {
// Every case here runs against a MySQL record whose driver is switched to MsSql partway through
// some tests.
class DefaultValueTest : public TDialectTest {
protected:
  void SetUp() override {
    TDialectTest::SetUp();
    Engine("mysql", "MYSQL");
  }
};

TEST_F(DefaultValueTest, StoredDefaultsInTheBoxsForm) {
  // Each pair maps a stored default to its box form. NULL and empty both give an empty entry. A
  // quoted literal loses its quotes, with doubled quotes and, on MySQL, doubled backslashes
  // undone. Anything unquoted is wrapped in parentheses.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"NULL", ""},
      {"'abc'", "abc"},
      {"'it''s'", "it's"},
      {"'a\\\\b'", "a\\b"},
      {"'NULL'", "NULL"},
      {"''", ""},
      {"current_timestamp()", "(current_timestamp())"},
      {"5", "(5)"},
  };
  for (const auto& [stored, combo] : cases) EXPECT_EQ(DefaultToComboForm(db, QString::fromUtf8(stored)), QString::fromUtf8(combo)) << stored;
  // On MsSql the stored text is wrapped just the same, so `((0))` gains a third pair of
  // parentheses.
  db.driverId = QStringLiteral("MsSql");
  EXPECT_EQ(DefaultToComboForm(db, QStringLiteral("((0))")), QStringLiteral("(((0)))"));
  EXPECT_EQ(DefaultToComboForm(db, QStringLiteral("'a\\b'")), QStringLiteral("a\\b"));  // no backslash escapes there
}

TEST_F(DefaultValueTest, ClausesOfTheBoxsEntries) {
  // This is the reverse direction. An entry in parentheses is written out raw, and AUTO_INCREMENT
  // matches in any case. Plain text is quoted, with quotes and backslashes doubled.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"(AUTO_INCREMENT)", " AUTO_INCREMENT"},
      {"(auto_increment)", " AUTO_INCREMENT"},
      {"word", " DEFAULT 'word'"},
      {"it's a\\b", " DEFAULT 'it''s a\\\\b'"},
      {"(CURRENT_TIMESTAMP())", " DEFAULT CURRENT_TIMESTAMP()"},
      {"(5)", " DEFAULT 5"},
  };
  for (const auto& [combo, clause] : cases)
    EXPECT_EQ(getDefaultColumnValueFromCombo(db, QString::fromUtf8(combo)), QString::fromUtf8(clause)) << combo;
}

TEST_F(DefaultValueTest, BoxEntries) {
  // MySQL offers CURRENT_TIMESTAMP and AUTO_INCREMENT first and appends the stored default's box
  // form. The index points at that appended entry.
  TDefaultItems items = fillDefaultItems(db, QStringLiteral("'open'"), QString());
  EXPECT_EQ(items.items, (QStringList{"(CURRENT_TIMESTAMP())", "(AUTO_INCREMENT)", "open"}));
  EXPECT_EQ(items.itemIndex, 2);
  // An AUTO_INCREMENT extra with no default adds no entry of its own. It selects the fixed entry
  // at index 1.
  items = fillDefaultItems(db, QString(), QStringLiteral("AUTO_INCREMENT"));
  EXPECT_EQ(items.items.size(), 2);
  EXPECT_EQ(items.itemIndex, 1);
  items = fillDefaultItems(db, QString(), QString());
  // With neither a default nor an extra, nothing is selected.
  EXPECT_EQ(items.itemIndex, -1);
  db.driverId = QStringLiteral("MsSql");
  // On MsSql only the stored default's entry is offered, in its wrapped form.
  items = fillDefaultItems(db, QStringLiteral("(getdate())"), QString());
  EXPECT_EQ(items.items, QStringList{"((getdate()))"});
  EXPECT_EQ(items.itemIndex, 0);
}
} // namespace
