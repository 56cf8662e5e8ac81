// SPDX-License-Identifier: GPL-3.0-or-later
// Sampled statements: samples of one process merge, statements of one shape group, the shape
// drops quoted values and digits, and the tables are the words after FROM, INTO, UPDATE and
// JOIN.
#include "query/TprocessList.h"
#include "query/TprocessSqlList.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// The returned process is moved into a list by AddProcess.
std::unique_ptr<TProcess> Sample(const QString& id, const QString& time, const QString& info) {
  auto process = std::make_unique<TProcess>();
  process->id = id;
  process->Time = time;
  process->Info = info;
  return process;
}

struct TShapeCase {
  const char* name;
  const char* info;
  const char* shape;
  const char* tables;
};

class ProcessShape : public ::testing::TestWithParam<TShapeCase> {};

// sql() gives the statement's shape, with quoted values and ASCII digits removed. TablesCsv()
// reads table names from the unmodified Info, so digits in names stay there, and the names are
// joined with ", ".
TEST_P(ProcessShape, ShapeAndTables) {
  const TShapeCase& c = GetParam();
  TProcess process;
  process.Info = QString::fromUtf8(c.info);
  EXPECT_EQ(process.sql(), QString::fromUtf8(c.shape));
  EXPECT_EQ(process.TablesCsv(), QString::fromUtf8(c.tables));
}

// In the unmatched-quote case, 'x' and 'it' are removed as quoted pairs, and the last quote has no
// partner, so "'s" stays. A name only counts as a table when a blank follows it, which is why
// "FROM t" at the end yields no table.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessShape,
    ::testing::Values(
        TShapeCase{"values and digits go", "select * from t2 where id = 15 and name = 'x'", "select * from t where id =  and name = ", "t2"},
        TShapeCase{"digits inside names", "SELECT * FROM orders2024 WHERE a = 1", "SELECT * FROM orders WHERE a = ", "orders2024"},
        TShapeCase{"an unmatched quote keeps the rest", "UPDATE t SET a = 'x', b = 'it''s", "UPDATE t SET a = , b = 's", "t"},
        TShapeCase{"quoted names lose their quotes", "SELECT 1 FROM `a` JOIN [b] WHERE x", "SELECT  FROM `a` JOIN [b] WHERE x", "a, b"},
        TShapeCase{"an accented name ends at its blank", "SELECT * FROM ulicé WHERE id = 1", "SELECT * FROM ulicé WHERE id = ", "ulicé"},
        TShapeCase{"keywords in any case, INTO too", "insert Into log values (1)", "insert Into log values ()", "log"},
        TShapeCase{"a name at the end has no blank after it", "SELECT * FROM t", "SELECT * FROM t", ""},
        TShapeCase{"no keyword no table", "SHOW PROCESSLIST", "SHOW PROCESSLIST", ""},
        TShapeCase{"a keyword inside a word is none", "SELECT fromage FROM cheese WHERE 1", "SELECT fromage FROM cheese WHERE ", "cheese"}),
    TCaseName());

// Samples merge by id. Each one adds 1 to count, and Time keeps the largest value: 5 over 3 and 4.
// After three more samples of 8 with Time 1, its count is 4 and Time stays 9. SortByCount puts the
// highest count first, and Clear lets the next sample start again at 1.
TEST(ProcessList, SamplesOfOneProcessMergeKeepingTheLongerTime) {
  TprocessList list;
  list.AddProcess(Sample(QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("SELECT 1")));
  list.AddProcess(Sample(QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("SELECT 2")));
  list.AddProcess(Sample(QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("SELECT 1")));
  list.AddProcess(Sample(QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("SELECT 1")));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].id, QStringLiteral("7"));
  EXPECT_EQ(list[0].count, 3);
  EXPECT_EQ(list[0].Time, QStringLiteral("5"));
  EXPECT_EQ(list[1].count, 1);
  list.AddProcess(Sample(QStringLiteral("8"), QStringLiteral("1"), QString()));
  list.AddProcess(Sample(QStringLiteral("8"), QStringLiteral("1"), QString()));
  list.AddProcess(Sample(QStringLiteral("8"), QStringLiteral("1"), QString()));
  list.SortByCount();
  EXPECT_EQ(list[0].id, QStringLiteral("8"));
  EXPECT_EQ(list[0].count, 4);
  EXPECT_EQ(list[0].Time, QStringLiteral("9"));
  list.Clear();
  list.AddProcess(Sample(QStringLiteral("8"), QStringLiteral("1"), QString()));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0].count, 1);
}

// Process 1 merges to count 2 with Time 5. Process 2 has the same shape, so the group counts 2 + 1
// = 3 and sums 5 + 4 = 9. sqlExample is the first statement of the shape. SortByTime puts the
// largest time first, and a second Assign replaces the groups instead of adding to them.
TEST(ProcessSqlList, StatementsOfOneShapeFormOneGroup) {
  TprocessList list;
  list.AddProcess(Sample(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("select * from t2 where id = 15 and name = 'x'")));
  list.AddProcess(Sample(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("select * from t2 where id = 15 and name = 'x'")));
  list.AddProcess(Sample(QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("select * from t2 where id = 7 and name = 'yy'")));
  list.AddProcess(Sample(QStringLiteral("3"), QStringLiteral("20"), QStringLiteral("DELETE FROM big")));
  list.AddProcess(Sample(QStringLiteral("4"), QStringLiteral("50"), QString()));  // no statement: no group
  TprocessSqlList groups;
  groups.Assign(list);
  ASSERT_EQ(groups.Count(), 2);
  EXPECT_EQ(groups[0].sql, QStringLiteral("select * from t where id =  and name = "));
  EXPECT_EQ(groups[0].sqlExample, QStringLiteral("select * from t2 where id = 15 and name = 'x'"));
  EXPECT_EQ(groups[0].count, 3);
  EXPECT_EQ(groups[0].time, 9);
  EXPECT_EQ(groups[1].count, 1);
  EXPECT_EQ(groups[1].time, 20);

  groups.SortByTime();
  EXPECT_EQ(groups[0].sql, QStringLiteral("DELETE FROM big"));
  groups.SortByCount();
  EXPECT_EQ(groups[0].count, 3);
  // Assigning again starts afresh.
  groups.Assign(list);
  EXPECT_EQ(groups.Count(), 2);
  EXPECT_EQ(groups[0].count, 3);
}

TEST(ProcessSqlList, RemoveNumbersTakesEveryAsciiDigitOnly) {
  // The non-ASCII digit between "c" and "d" is not in 0–9, so it stays.
  QString text = QStringLiteral("a1b22c٣d0");
  TProcess::RemoveNumbers(text);
  EXPECT_EQ(text, QStringLiteral("abc٣d"));
}
}  // namespace
