// SPDX-License-Identifier: GPL-3.0-or-later
// Values typed into the parameter list: plain values, a quoted value, and the quoted
// assignment text that fills several rows at once.
#include "query/ParamValueEdit.h"

#include "query/TParameter.h"

#include <gtest/gtest.h>

namespace {
// Row 2 already holds "old", and ":id" and ":ID" differ only in letter case. The tests below
// depend on both: a row's old value decides how an edit is read, and assignments match names
// without regard to case.
TParamRows Rows() {
  return {{QStringLiteral(":id"), QString()}, {QStringLiteral(":name"), QString()},
          {QStringLiteral(":ID"), QStringLiteral("old")}, {QStringLiteral(":other"), QString()}};
}

class ParamValueEditTest : public ::testing::Test {
protected:
  // ParameterList() is shared by every test. Clearing it on both sides keeps a value stored by one
  // test's edits from being found by another test's Find.
  void SetUp() override { ParameterList().Clear(); }
  void TearDown() override { ParameterList().Clear(); }
};

// Each inner text is given without its outer quotes. A value runs from "[" to the first "]", so
// "q=[a=[b]" yields "a=[b". Empty brackets give an empty value. Text with no assignment gives an
// empty list. With two blanks between assignments, only one is taken as the separator, so the
// second name is " b".
TEST(ParseParamAssignments, Table) {
  struct Case {
    const char* inner;
    QVector<std::pair<const char*, const char*>> expected;
  };
  const Case cases[] = {
      {"a=[1] b=[x y]", {{"a", "1"}, {"b", "x y"}}},
      {"a=[] b=[2]", {{"a", ""}, {"b", "2"}}},
      {"q=[a=[b]", {{"q", "a=[b"}}},
      {"no assignment", {}},
      {"a=[1]  b=[2]", {{"a", "1"}, {" b", "2"}}},
  };
  for (const Case& c : cases) {
    const QVector<TParamAssignment> got = ParseParamAssignments(QString::fromUtf8(c.inner));
    ASSERT_EQ(got.size(), c.expected.size()) << c.inner;
    for (int i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, QString::fromUtf8(c.expected[i].first)) << c.inner;
      EXPECT_EQ(got[i].value, QString::fromUtf8(c.expected[i].second)) << c.inner;
    }
  }
}

// Row 1 had an empty old value, so the single quotes around the typed text are stripped. The
// returned list holds the one changed row, and ":name" in ParameterList gets the unquoted text.
TEST_F(ParamValueEditTest, AQuotedFirstValueLosesItsQuotes) {
  TParamRows rows = Rows();
  const TParamRows changed = ApplyParamValueEdit(rows, 1, QString(), QStringLiteral("'O Brien'"));
  EXPECT_EQ(rows[1].value, QStringLiteral("O Brien"));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(ParameterList().Find(QStringLiteral(":name"))->value, QStringLiteral("O Brien"));
}

// The old value was "old", not empty, so the quotes are kept as typed. Quote stripping depends on
// the row's previous value.
TEST_F(ParamValueEditTest, ARowWithAValueTakesTheTextAsTyped) {
  TParamRows rows = Rows();
  ApplyParamValueEdit(rows, 2, QStringLiteral("old"), QStringLiteral("'x'"));
  EXPECT_EQ(rows[2].value, QStringLiteral("'x'"));
  EXPECT_EQ(ParameterList().Find(QStringLiteral(":ID"))->value, QStringLiteral("'x'"));
}

// The edited row starts empty, so the quoted text is read as assignments. "id" fills both ":id"
// and ":ID", and "name" fills ":name". "missing" matches no row and is not added to ParameterList.
// The edited row itself ends empty, which makes four changed rows: 0, 1, 2 and 3.
TEST_F(ParamValueEditTest, AssignmentsFillEveryRowOfTheirNameAndEmptyTheEditedRow) {
  TParamRows rows = Rows();
  rows[3].value = QString();
  const TParamRows changed =
      ApplyParamValueEdit(rows, 3, QString(), QStringLiteral("'id=[5] name=[Smith Jr] missing=[1]'"));
  EXPECT_EQ(rows[0].value, QStringLiteral("5"));
  EXPECT_EQ(rows[1].value, QStringLiteral("Smith Jr"));
  EXPECT_EQ(rows[2].value, QStringLiteral("5"));  // ":ID" is the same name, letter case ignored
  EXPECT_EQ(rows[3].value, QString());
  EXPECT_EQ(changed.size(), 4);
  EXPECT_EQ(ParameterList().Find(QStringLiteral(":id"))->value, QStringLiteral("5"));
  EXPECT_EQ(ParameterList().Find(QStringLiteral(":ID"))->value, QStringLiteral("5"));
  EXPECT_EQ(ParameterList().Find(QStringLiteral(":name"))->value, QStringLiteral("Smith Jr"));
  EXPECT_EQ(ParameterList().Find(QStringLiteral(":missing")), nullptr);
}

// A lone quote cannot be both the opening and the closing quote, so it is kept as typed. "''" is a
// quoted empty text, and the row becomes empty.
TEST_F(ParamValueEditTest, OneQuoteOrAnEmptyQuotedText) {
  TParamRows rows = Rows();
  ApplyParamValueEdit(rows, 0, QString(), QStringLiteral("'"));
  EXPECT_EQ(rows[0].value, QStringLiteral("'"));
  rows[1].value = QString();
  ApplyParamValueEdit(rows, 1, QString(), QStringLiteral("''"));
  EXPECT_EQ(rows[1].value, QString());
}
} // namespace
