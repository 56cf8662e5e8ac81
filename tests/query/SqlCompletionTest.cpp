// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SqlCompletion.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// One completion case: the table and column names offered, the typed word, and the candidates
// expected in their final order.
struct TCompletionCase {
  const char* name;
  QStringList tables;
  QStringList columns;
  QString word;
  QStringList expected;
};

class SqlCompletionMatchesTest : public ::testing::TestWithParam<TCompletionCase> {};

// Matches compares the start of each candidate with the word without regard to case and returns
// the candidates sorted the same way.
TEST_P(SqlCompletionMatchesTest, OffersSortedCandidatesBeginningWithTheWord) {
  const TCompletionCase& c = GetParam();
  TSqlCompletion completion;
  completion.SetTables(c.tables);
  completion.SetColumns(c.columns);
  EXPECT_EQ(completion.Matches(c.word), c.expected) << c.name;
}

// Where names differ only in case a single spelling is kept: the keyword over a table ("SELECT",
// not "Select"), a table over a column ("orders", not "Orders"), and the first of several equal
// tables ("t1"). The sort ignores case, so "SELECT" comes before "Servers" and "sessions".
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlCompletionMatchesTest,
    ::testing::Values(
        TCompletionCase{"keyword and tables by prefix", {"sessions", "Servers", "users"}, {}, "se",
                        {"SELECT", "Servers", "sessions"}},
        TCompletionCase{"prefix in any case", {"orders"}, {}, "OR", {"orders"}},
        TCompletionCase{"several keywords", {}, {}, "in", {"INDEX", "INNER", "INSERT"}},
        TCompletionCase{"column named like a table is offered once", {"orders", "items"}, {"id", "Orders", "item_id"},
                        "o", {"orders", "OUTER"}},
        TCompletionCase{"table named like a keyword is offered once", {"Select", "t"}, {}, "sel", {"SELECT"}},
        TCompletionCase{"duplicate tables", {"t1", "T1", "t1"}, {}, "t", {"t1", "TABLE"}},
        TCompletionCase{"columns of the selected table", {"t"}, {"amount", "active"}, "a",
                        {"active", "ALTER", "amount"}},
        TCompletionCase{"a digit offers names that begin with it", {"2020_sales", "sales"}, {}, "2",
                        {"2020_sales"}},
        TCompletionCase{"a digit with no such name offers nothing", {"sales"}, {}, "5", {}},
        TCompletionCase{"empty word (after a period or a blank) offers nothing", {"t"}, {"a"}, "", {}},
        TCompletionCase{"no match", {"t"}, {}, "xyz", {}}),
    TCaseName());

// The empty table name is dropped and "alpha" and "ZETA" fold into "Alpha" and "zeta", leaving
// three names besides the keywords.
TEST(SqlCompletionTest, CandidatesAreSortedWithoutRegardToCaseAndUnique) {
  TSqlCompletion completion;
  completion.SetTables({"zeta", "Alpha", "", "alpha"});
  completion.SetColumns({"ZETA", "beta"});
  const QStringList candidates = completion.Candidates();
  EXPECT_EQ(candidates.size(), TSqlCompletion::Keywords().size() + 3);
  // Each neighbour pair must compare strictly less without regard to case, which also proves that
  // no two candidates differ only in case.
  for (int i = 1; i < candidates.size(); ++i) {
    EXPECT_LT(candidates[i - 1].compare(candidates[i], Qt::CaseInsensitive), 0)
        << candidates[i - 1].toStdString() << " / " << candidates[i].toStdString();
  }
  EXPECT_TRUE(candidates.contains("Alpha"));
  EXPECT_TRUE(candidates.contains("zeta"));
  EXPECT_FALSE(candidates.contains("ZETA"));
}

struct TTriggerCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  bool triggers;
};

// Letters, digits (on the keypad too), "-", "_", ".", "\" and "<" start completion; Ctrl or Alt
// chords, blanks, Return, function keys, commas and parentheses do not.
TEST(SqlCompletionTest, TriggerKeys) {
  const TTriggerCase cases[] = {
      {Qt::Key_A, Qt::NoModifier, true},          {Qt::Key_Z, Qt::ShiftModifier, true},
      {Qt::Key_0, Qt::NoModifier, true},          {Qt::Key_9, Qt::KeypadModifier, true},
      {Qt::Key_Minus, Qt::NoModifier, true},      {Qt::Key_Underscore, Qt::ShiftModifier, true},
      {Qt::Key_Period, Qt::NoModifier, true},     {Qt::Key_Backslash, Qt::NoModifier, true},
      {Qt::Key_Less, Qt::NoModifier, true},       {Qt::Key_A, Qt::ControlModifier, false},
      {Qt::Key_E, Qt::AltModifier, false},        {Qt::Key_Space, Qt::NoModifier, false},
      {Qt::Key_Return, Qt::NoModifier, false},    {Qt::Key_F5, Qt::NoModifier, false},
      {Qt::Key_Comma, Qt::NoModifier, false},     {Qt::Key_ParenLeft, Qt::ShiftModifier, false},
  };
  for (const TTriggerCase& c : cases) {
    EXPECT_EQ(IsCompletionTriggerKey(c.key, c.modifiers), c.triggers) << std::hex << c.key;
  }
}
} // namespace
