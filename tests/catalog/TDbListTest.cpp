// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TDbList.h"

#include "foundation/config/TMConf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds a record with only a name and an optional id; the default empty id lets the list assign
// one.
std::unique_ptr<TDb> Named(const QString& name, const QString& id = QString()) {
  auto db = std::make_unique<TDb>();
  db->name = name;
  db->id = id;
  return db;
}

// Add numbers records 1, 2, 3 in order, gives an empty id a new 38-character id, and replaces a
// duplicate id. Remove renumbers the rest from 1. ByRow returns the record at that position and
// rewrites its row, so a stale 99 becomes 2 again. Rows 0 and 3 are out of range and give nullptr.
TEST(TDbListTest, AddFindRemoveAndRows) {
  TDbList list;
  TDb* a = list.Add(Named(QStringLiteral("A"), QStringLiteral("{A}")));
  TDb* b = list.Add(Named(QStringLiteral("B")));
  TDb* c = list.Add(Named(QStringLiteral("C"), QStringLiteral("{A}")));  // duplicate id
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(a->row, 1);
  EXPECT_EQ(c->row, 3);
  EXPECT_EQ(b->id.size(), 38);
  EXPECT_NE(c->id, QStringLiteral("{A}"));
  EXPECT_EQ(list.Find(QStringLiteral("{A}")), a);
  EXPECT_EQ(list.FindByNameOrId(QStringLiteral("B")), b);
  EXPECT_EQ(list.FindByNameOrId(c->id), c);
  EXPECT_EQ(list.FindByNameOrId(QStringLiteral("missing")), nullptr);
  // An empty id finds nothing, even though empty is the value Named leaves unset.
  EXPECT_EQ(list.Find(QString()), nullptr);
  list.Remove(QStringLiteral("{A}"));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(b->row, 1);
  EXPECT_EQ(c->row, 2);
  c->row = 99;
  EXPECT_EQ(list.ByRow(2), c);
  EXPECT_EQ(c->row, 2);
  EXPECT_EQ(list.ByRow(3), nullptr);
  EXPECT_EQ(list.ByRow(0), nullptr);
}

TEST(TDbListTest, LoadAndSaveTheConnectionList) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kestrel.ini"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // count=4 includes a header row, so only rows 1 to 3 load and name_4 is ignored.
  file.write("[db]\r\ncount=4\r\n[DB_CELL]\r\nname_1=One\r\nid_1={1}\r\ndrid_1=SQLite\r\n"
             "name_2=Two\r\nactive_2=0\r\ndrid_2=MsSql\r\n"
             "name_3=Three\r\nid_3={1}\r\ndrid_3=IB\r\nname_4=Beyond\r\n");
  file.close();
  TMConf store(path);
  ASSERT_TRUE(store.Load());
  TDbList list;
  list.LoadFromConf(store);
  ASSERT_EQ(list.Count(), 3);  // count includes the header row
  const TDb* one = list.ByRow(1);
  const TDb* two = list.ByRow(2);
  const TDb* three = list.ByRow(3);
  EXPECT_EQ(one->id, QStringLiteral("{1}"));
  EXPECT_EQ(two->name, QStringLiteral("Two"));
  EXPECT_EQ(two->id.size(), 38);                       // no id: a new one,
  // The stored MsSql driver id is expected back as MySQL.
  EXPECT_EQ(two->driverId, QStringLiteral("MySQL"));   // driver MySQL
  // active_2=0 in the file is still expected to load as enabled.
  EXPECT_EQ(two->active, 1);                           // and enabled
  EXPECT_EQ(three->driverId, QStringLiteral("IB"));
  EXPECT_NE(three->id, QStringLiteral("{1}"));         // a duplicate id is replaced

  // Removes row 1. Saving then writes count 3 (two records plus the header) and shifts Two and
  // Three down to rows 1 and 2.
  list.Remove(QStringLiteral("{1}"));
  list.SaveToConf(store);
  TMConf again(path);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetInteger(QStringLiteral("db"), QStringLiteral("count"), 0), 3);
  EXPECT_EQ(again.GetString(QStringLiteral("DB_CELL"), QStringLiteral("name_1"), QString()), QStringLiteral("Two"));
  EXPECT_EQ(again.GetString(QStringLiteral("DB_CELL"), QStringLiteral("name_2"), QString()), QStringLiteral("Three"));
  EXPECT_TRUE(again.enabled);
}
} // namespace
