// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/TParameter.h"

#include "foundation/config/ConfStores.h"
#include "foundation/config/TMConf.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class TParameterTest : public ::testing::Test {
protected:
  // Every test starts from a freshly loaded parameter list.
  void SetUp() override { TParameter::loadParamList(); }

  // A later run of the program: a fresh store reads the same file.
  static void Restart() {
    // The in-memory list is emptied first so that only what the file holds comes back.
    ParameterList().Clear();
    TMConf store(ParameterConfFileName());
    ASSERT_TRUE(store.Load());
    TParameter::loadParamList(store);
  }

  // "<missing>" tells an absent key apart from one stored with an empty value.
  static QString ValueOf(const QString& key) {
    const TParameter* parameter = ParameterList().Find(key);
    return parameter ? parameter->value : QStringLiteral("<missing>");
  }

  // Replaces the parameter file with the given bytes, for testing damaged or hand-written content.
  static void WriteFile(const QByteArray& content) {
    QFile file(ParameterConfFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }
};

// addParameter keeps a value already stored, while changeParameter replaces it or creates the key;
// ":ID" differs from ":id", so three keys exist in the end.
TEST_F(TParameterTest, AddKeepsAnExistingValueAndChangeReplacesIt) {
  EXPECT_EQ(TParameter::addParameter(":id", "1").value, "1");
  EXPECT_EQ(TParameter::addParameter(":id", "2").value, "1");
  EXPECT_EQ(TParameter::changeParameter(":id", "3").value, "3");
  EXPECT_EQ(TParameter::changeParameter(":new", "4").value, "4");
  EXPECT_EQ(TParameter::addParameter(":ID", "9").value, "9");  // keys are exact
  EXPECT_EQ(ParameterList().Count(), 3);
  EXPECT_EQ(ValueOf(":id"), "3");
}

// The stale row is discarded, each name appears once in order of first use with its remembered
// value, and '10:30' inside a string literal is not taken as a parameter.
TEST_F(TParameterTest, FillByQueryListsEachKeyOnceWithItsLastValue) {
  TParameter::changeParameter(":id", "5");
  TParamRows rows = {{":stale", "x"}};
  TParameter::FillByQuery("SELECT * FROM t WHERE id = :id OR parent = :id AND name = :name AND t = '10:30'", rows);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].key, ":id");
  EXPECT_EQ(rows[0].value, "5");
  EXPECT_EQ(rows[1].key, ":name");
  EXPECT_EQ(rows[1].value, "");
  // A new name is remembered (empty) so the next save keeps it.
  EXPECT_NE(ParameterList().Find(":name"), nullptr);
  EXPECT_EQ(ParameterList().Find(":30"), nullptr);
}

// ":=" assignments and "::" casts are not parameter names, so nothing is listed or remembered.
TEST_F(TParameterTest, AssignmentAndCastGiveNoRows) {
  TParamRows rows;
  TParameter::FillByQuery("SET @x := 1; SELECT y::int FROM t", rows);
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_EQ(ParameterList().Count(), 0);
}

// A quote, an equals sign and an empty value all survive saving and reloading unchanged.
TEST_F(TParameterTest, ValuesSurviveARestart) {
  TParameter::changeParameter(":id", "5");
  TParameter::changeParameter(":name", "O'Brien = x");
  TParameter::changeParameter(":empty", "");
  ASSERT_TRUE(TParameter::SaveParamList());
  Restart();
  EXPECT_EQ(ParameterList().Count(), 3);
  EXPECT_EQ(ValueOf(":id"), "5");
  EXPECT_EQ(ValueOf(":name"), "O'Brien = x");
  EXPECT_EQ(ValueOf(":empty"), "");
  TParamRows rows;
  TParameter::FillByQuery("SELECT :id", rows);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value, "5");
}

// The file keeps the count under [conf] and, under [values], key and value pairs numbered from 1
// in list order.
TEST_F(TParameterTest, FileHoldsTheCountAndNumberedKeysAndValues) {
  TParameter::changeParameter(":a", "1");
  TParameter::changeParameter(":b", "2");
  ASSERT_TRUE(TParameter::SaveParamList());
  TMConf store(ParameterConfFileName());
  ASSERT_TRUE(store.Load());
  EXPECT_EQ(store.GetInteger("conf", "count of parameters", -1), 2);
  EXPECT_EQ(store.GetString("values", "key1", "?"), ":a");
  EXPECT_EQ(store.GetString("values", "value1", "?"), "1");
  EXPECT_EQ(store.GetString("values", "key2", "?"), ":b");
  EXPECT_EQ(store.GetString("values", "value2", "?"), "2");
}

// Each CR LF, LF or CR in a value is stored as one space, so the value stays on one line and
// cannot add key1 or value1 entries.
TEST_F(TParameterTest, ALineBreakInAValueCannotOverwriteOtherEntries) {
  TParameter::changeParameter(":a", "1");
  TParameter::changeParameter(":b", "x\r\nkey1=:evil\nvalue1=bad\rend");
  ASSERT_TRUE(TParameter::SaveParamList());
  Restart();
  EXPECT_EQ(ValueOf(":a"), "1");
  EXPECT_EQ(ValueOf(":b"), "x key1=:evil value1=bad end");
  EXPECT_EQ(ParameterList().Find(":evil"), nullptr);
}

TEST_F(TParameterTest, MissingFileGivesAnEmptyMemory) {
  QFile::remove(ParameterConfFileName());
  Restart();
  EXPECT_EQ(ParameterList().Count(), 0);
}

// The huge count must not make loading run long. Entry 1 loads normally, entry 2 has only a value
// and is stored under the empty key, entry 4 has only a key and gets an empty value, and entry 3,
// with neither, adds nothing: three entries in all.
TEST_F(TParameterTest, MissingEntriesAreReadEmptyAndADamagedCountEndsQuickly) {
  WriteFile("[conf]\r\ncount of parameters=999999999999\r\n[values]\r\nkey1=:a\r\nvalue1=1\r\n"
            "value2=orphan\r\nkey4=:d\r\n");
  Restart();
  EXPECT_EQ(ValueOf(":a"), "1");
  EXPECT_EQ(ValueOf(""), "orphan");  // the first entry without a key holds the empty key
  EXPECT_EQ(ValueOf(":d"), "");
  EXPECT_EQ(ParameterList().Count(), 3);
}
} // namespace
