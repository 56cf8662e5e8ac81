// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConnectionListFixture.h"

#include "catalog/DbPasswords.h"
#include "catalog/connlist/ConnectionGridRow.h"
#include "catalog/connlist/ConnectionTree.h"
#include "foundation/config/ConfStores.h"

namespace {

// Builds paste text of CRLF-separated key=value lines. hostName and hostPort become the host
// "pasted:3307", and extra appends more lines.
QString ConnString(const QString& id, const QString& name, const QString& extra = QString()) {
  return QStringLiteral("name=") + name + QStringLiteral("\r\nid=") + id +
         QStringLiteral("\r\nhostName=pasted\r\nhostPort=3307\r\ndriverId=mysql\r\nuser=pu\r\npassword=ppw\r\n"
                        "database=pdb\r\nactive=1") + extra;
}

TEST_F(TConnectionListTest, PastingAKnownIdUpdatesThatConnectionAndKeepsItsDependencySettings) {
  Load({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB}});
  TDb* two = registry.Find(kB);
  two->depDirectory = QStringLiteral("/deps");
  two->depMask = QStringLiteral("*.pas");
  // Row 1 is selected so the test can show the paste moving the selection to row 2, where kB
  // lives.
  list->SelectRow(1);
  // The id kB matches an existing record, so that record is updated in place and returned; no row
  // is added.
  TDb* pasted = list->DbConnStringInsert(ConnString(kB, QStringLiteral("Two again")));
  EXPECT_EQ(pasted, two);
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(list->Grid().CurrentRow(), 2);
  EXPECT_EQ(two->name, QStringLiteral("Two again"));
  EXPECT_EQ(two->hostIp, QStringLiteral("pasted:3307"));
  // The text carries no dependency keys, so the values set above stay.
  EXPECT_EQ(two->depDirectory, QStringLiteral("/deps"));
  EXPECT_EQ(two->depMask, QStringLiteral("*.pas"));
  EXPECT_EQ(list->Grid().Cell(kColName, 2), QStringLiteral("Two again"));
  // The update is saved at the record's row 2, under the keys host_2 and depMask_2.
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("host_2")), QStringLiteral("pasted:3307"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("depMask_2")), QStringLiteral("*.pas"));

  // A text that brings the keys sets them.
  list->DbConnStringInsert(ConnString(kB, QStringLiteral("Two"), QStringLiteral("\r\ndepMask=*.c\r\ndepDirectory=")));
  EXPECT_EQ(two->depMask, QStringLiteral("*.c"));
  EXPECT_EQ(two->depDirectory, QString());
}

TEST_F(TConnectionListTest, PastingANewIdAppendsAnInactiveRowEvenToAnEmptyList) {
  // With nothing stored, the grid has the header and one empty row; the first paste fills that
  // row.
  list->Load();
  TDb* first = list->DbConnStringInsert(ConnString(kC, QStringLiteral("New")));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(list->Grid().RowCount(), 2);  // the empty row took it
  EXPECT_EQ(first->id, kC);
  // The text says active=1, yet the pasted connection comes in switched off.
  EXPECT_EQ(first->active, 0);
  EXPECT_EQ(list->Grid().Cell(kColOn, 1), QStringLiteral("0"));
  // The dependency mask and directory get default values because the text gives none.
  EXPECT_EQ(first->depMask, QStringLiteral("*.xml;*.sql"));
  EXPECT_FALSE(first->depDirectory.isEmpty());
  EXPECT_EQ(list->GetSelectedDb(), first);

  TDb* second = list->DbConnStringInsert(ConnString(kA, QStringLiteral("Newer")));
  EXPECT_EQ(list->Grid().RowCount(), 3);
  EXPECT_EQ(list->Grid().CurrentRow(), 2);
  EXPECT_EQ(list->GetSelectedDb(), second);
  // Count 3 is two connections plus the header row.
  EXPECT_EQ(Saved(QStringLiteral("db"), QStringLiteral("count")), QStringLiteral("3"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("name_2")), QStringLiteral("Newer"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("active_2")), QStringLiteral("0"));
  // The file keeps no password for the pasted row; it goes to the secret store under the
  // connection's id.
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("pass_2")), QString());  // in the secret store
  EXPECT_EQ(secrets->secrets.value(DbPasswordKey(kA)), QStringLiteral("ppw"));

  // Pasting the same text again updates it instead of adding a third row.
  list->DbConnStringInsert(ConnString(kA, QStringLiteral("Newest")));
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(second->name, QStringLiteral("Newest"));
}

TEST_F(TConnectionListTest, PastingTextWithoutAnIdChangesNothing) {
  Load({{QStringLiteral("One"), kA}});
  for (const QString& text : {QString(), QStringLiteral("select 1"), QStringLiteral("name=x\r\nxid=1"),
                              QStringLiteral("name=x\r\nid=   ")}) {
    // The four texts are empty, without key=value lines, with "xid" instead of "id", and with an
    // id of spaces. None adds or changes a record.
    EXPECT_EQ(list->DbConnStringInsert(text), nullptr) << text.toStdString();
  }
  EXPECT_EQ(registry.Count(), 1);
  // Two rows: the header and "One".
  EXPECT_EQ(list->Grid().RowCount(), 2);
}

TEST_F(TConnectionListTest, CopyRecordAppendsASelectedCopyWithANewId) {
  // "Two" is inactive, so the copy's inactive state matches its source.
  Load({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB, 0}});
  list->SelectRow(2);
  TDb* copy = list->CopyRecord();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, QStringLiteral("Two - copy"));
  EXPECT_NE(copy->id, kB);
  // 38 characters is the braced form of the ids above: 1+8+1+4+1+4+1+4+1+12+1.
  EXPECT_EQ(copy->id.size(), 38);
  EXPECT_EQ(copy->active, 0);
  EXPECT_EQ(copy->password, QStringLiteral("secret"));
  // Four rows: the header, the two originals and the copy at row 3.
  EXPECT_EQ(list->Grid().RowCount(), 4);
  EXPECT_EQ(list->Grid().Cell(kColId, 3), copy->id);
  EXPECT_EQ(list->GetSelectedDb(), copy);
  EXPECT_EQ(registry.Find(copy->id), copy);
  EXPECT_EQ(Saved(QStringLiteral("db"), QStringLiteral("count")), QStringLiteral("4"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("name_3")), QStringLiteral("Two - copy"));
  // The copied password is written under the copy's own id, not shared with kB.
  EXPECT_EQ(secrets->secrets.value(DbPasswordKey(copy->id)), QStringLiteral("secret"));
}

TEST_F(TConnectionListTest, DeleteAsksAndLeavesNothingOfTheConnectionBehind) {
  Load({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB}, {QStringLiteral("Three"), kC}});
  // Extra keys named hl_<id>_<suffix> are added in two groups for kB and one for kA, so the test
  // can check that delete removes only kB's.
  conf().SetBool(QStringLiteral("DB_CELL"), QStringLiteral("hl_") + kB + QStringLiteral("_orders"), true);
  conf().SetBool(QStringLiteral("DB_FNC"), QStringLiteral("hl_") + kB + QStringLiteral("_proc"), true);
  conf().SetBool(QStringLiteral("DB_CELL"), QStringLiteral("hl_") + kA + QStringLiteral("_orders"), true);
  conf().Save();
  list->SelectRow(2);

  // A No answer leaves everything as it was; the one dialog shown names the row.
  boxes->queueAnswer(mrNo);
  EXPECT_FALSE(list->DeleteRecord());
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).text, QStringLiteral("Delete row Two?"));
  EXPECT_EQ(registry.Count(), 3);

  boxes->queueAnswer(mrYes);
  QString deleted;
  // The deleted connection's id is reported through the out parameter.
  EXPECT_TRUE(list->DeleteRecord(&deleted));
  EXPECT_EQ(deleted, kB);
  EXPECT_EQ(registry.Find(kB), nullptr);
  EXPECT_EQ(GridNames(), QStringList({QStringLiteral("One"), QStringLiteral("Three")}));
  EXPECT_EQ(Saved(QStringLiteral("db"), QStringLiteral("count")), QStringLiteral("3"));
  // "Three" moved from row 3 to row 2, and the count shrank to 3.
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("id_2")), kC);
  // None of the old row 3 keys remain, so a later load cannot read a stale row.
  for (const char* key : {"name_3", "id_3", "pass_3", "host_3", "active_3", "depMask_3"}) {
    EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QLatin1String(key)), QStringLiteral("<absent>")) << key;
  }
  EXPECT_FALSE(secrets->secrets.contains(DbPasswordKey(kB)));
  EXPECT_TRUE(secrets->secrets.contains(DbPasswordKey(kA)));
  // Only kB's keys go; kA's key stays set.
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("hl_") + kB + QStringLiteral("_orders")), QStringLiteral("<absent>"));
  EXPECT_EQ(Saved(QStringLiteral("DB_FNC"), QStringLiteral("hl_") + kB + QStringLiteral("_proc")), QStringLiteral("<absent>"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("hl_") + kA + QStringLiteral("_orders")), QStringLiteral("1"));
}

TEST_F(TConnectionListTest, DeletingTheLastConnectionLeavesAnEmptyListThatStaysEmpty) {
  Load({{QStringLiteral("Only"), kA}});
  boxes->queueAnswer(mrYes);
  ASSERT_TRUE(list->DeleteRecord());
  // Deleting the only connection leaves the header and one empty row, not an empty grid.
  EXPECT_EQ(list->Grid().RowCount(), 2);
  EXPECT_EQ(list->Grid().Row(1).join(QString()), QString());
  EXPECT_EQ(list->GetSelectedDb(), nullptr);
  // Count 1 means the header alone, and name_1 is gone too.
  EXPECT_EQ(Saved(QStringLiteral("db"), QStringLiteral("count")), QStringLiteral("1"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("name_1")), QStringLiteral("<absent>"));
  TDbList again;
  TConnectionList reloaded(again, conf());
  reloaded.Load();
  EXPECT_EQ(again.Count(), 0);  // no connection comes back from stale keys
}

TEST_F(TConnectionListTest, TreesGroupHostsRegardlessOfCaseAndLeaveInactiveConnectionsOut) {
  // "LocalHost" and "localhost" differ only in case; "Off" is inactive and is the only MsSql
  // connection.
  Load({{QStringLiteral("One"), kA, 1, QStringLiteral("LocalHost")},
        {QStringLiteral("Off"), QStringLiteral("{OFF}"), 0, QStringLiteral("elsewhere"), QStringLiteral("MsSql")},
        {QStringLiteral("Two"), kB, 1, QStringLiteral("localhost"), QStringLiteral("MYSQL")},
        {QStringLiteral("Three"), kC, 1, QStringLiteral("db.example"), QStringLiteral("SQLite")}});
  const auto hosts = ConnectionTreeGroups(*list, TTreeGrouping::Hosts);
  ASSERT_EQ(hosts.size(), 2);
  // The group shows the spelling of its first connection, so "LocalHost" and not "localhost".
  EXPECT_EQ(hosts.at(0).text, QStringLiteral("LocalHost"));
  ASSERT_EQ(hosts.at(0).connections.size(), 2);
  EXPECT_EQ(hosts.at(0).connections.at(0)->id, kA);
  EXPECT_EQ(hosts.at(0).connections.at(1)->id, kB);
  EXPECT_EQ(hosts.at(1).text, QStringLiteral("db.example"));

  const auto drivers = ConnectionTreeGroups(*list, TTreeGrouping::Drivers);
  ASSERT_EQ(drivers.size(), 2);
  // The default "mysql" of "One" and "MYSQL" of "Two" form one group, named by the first spelling.
  EXPECT_EQ(drivers.at(0).text, QStringLiteral("mysql"));
  EXPECT_EQ(drivers.at(0).connections.size(), 2);
  EXPECT_EQ(drivers.at(1).text, QStringLiteral("SQLite"));
  for (const auto& groups : {hosts, drivers}) {
    for (const auto& group : groups) {
      for (const TDb* db : group.connections) EXPECT_NE(db->name, QStringLiteral("Off"));
    }
  }
  // The lookup ignores case and returns the group's index, or -1 when no group matches.
  EXPECT_EQ(TreeViewFindNode(hosts, QStringLiteral("LOCALHOST")), 0);
  EXPECT_EQ(TreeViewFindNode(hosts, QStringLiteral("nowhere")), -1);
}
} // namespace
