// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConnectionListFixture.h"

#include "catalog/DbPasswords.h"
#include "catalog/connlist/ConnectionGridRow.h"
#include "foundation/config/ConfStores.h"

#include <QFile>

namespace {

TEST_F(TConnectionListTest, NoFileGivesOneEmptyRowAndNoConnection) {
  // Precondition: the test starts with no configuration file or an empty one.
  ASSERT_FALSE(QFile::exists(conf().GetFileName()) && QFile(conf().GetFileName()).size() > 0);
  list->Load();
  EXPECT_EQ(registry.Count(), 0);
  // Two rows: the header and one empty row; the grid has 11 columns.
  EXPECT_EQ(list->Grid().RowCount(), 2);
  EXPECT_EQ(list->Grid().ColCount(), 11);
  EXPECT_EQ(list->Grid().Row(0), ConnectionGridHeader());
  EXPECT_EQ(list->Grid().Row(1).join(QString()), QString());
  EXPECT_EQ(list->GetSelectedDb(), nullptr);
  // With no connections, no MySQL driver is found.
  EXPECT_FALSE(list->HasMySql());
}

TEST_F(TConnectionListTest, CountIncludesTheHeaderRow) {
  // Each case pairs a stored count with the number of connections it should load. The count
  // includes the header, so 3 loads two of the three stored rows, and 0 or 1 load none.
  struct TCase { int count; int connections; } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}};
  for (const auto& c : cases) {
    Store({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB}, {QStringLiteral("Three"), kC}});
    // Set without saving, after Store; the expected counts show Load takes this value rather than
    // the one written to disk.
    conf().SetInteger(QStringLiteral("db"), QStringLiteral("count"), c.count);
    list->Load();
    EXPECT_EQ(registry.Count(), c.connections) << c.count;
    // The grid keeps at least one empty data row. With no connections, it still has 2 rows.
    EXPECT_EQ(list->Grid().RowCount(), std::max(c.connections + 1, 2)) << c.count;
    EXPECT_EQ(GridNames().join(QLatin1Char(',')),
              QStringList({QStringLiteral("One"), QStringLiteral("Two")}).mid(0, c.connections).join(QLatin1Char(',')))
        << c.count;
  }
}

TEST_F(TConnectionListTest, RowsCarryTheRecordAndLookupsGoById) {
  Load({{QStringLiteral("One"), kA, 1}, {QStringLiteral("Two"), kB, 0, QStringLiteral("h:1"), QStringLiteral("SQLite")}});
  // The row lists the cells in column order: on flag, name, an empty third cell, host, user,
  // database, password mask, driver, id, dependency directory and dependency mask.
  EXPECT_EQ(list->Grid().Row(2), QStringList({QStringLiteral("0"), QStringLiteral("Two"), QString(),
                                               QStringLiteral("h:1"), QStringLiteral("u"), QStringLiteral("d"),
                                               QStringLiteral("*******"), QStringLiteral("SQLite"), kB,
                                               QStringLiteral("/home/deps"), QStringLiteral("*.xml;*.sql")}));
  EXPECT_TRUE(list->HasMySql());
  // The driver spelled "SQLite" counts as the Sqlite engine.
  EXPECT_TRUE(list->HasEngine(TEngine::Sqlite));
  EXPECT_FALSE(list->HasEngine(TEngine::Postgres));
  TDb* two = list->GetDbByRow(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->id, kB);
  EXPECT_EQ(two->row, 2);
  // Row 0 is the header and row 3 is past the last connection, so both give no record.
  EXPECT_EQ(list->GetDbByRow(0), nullptr);
  EXPECT_EQ(list->GetDbByRow(3), nullptr);
  // The current row is set to the header, so the selection must be taken from row 1.
  list->Grid().SetCurrent(kColName, 0);
  EXPECT_EQ(list->GetSelectedDb(), registry.Find(kA));  // outside the data rows: row 1
  EXPECT_EQ(list->Grid().CurrentRow(), 1);
}

TEST_F(TConnectionListTest, ADuplicateIdIsRenewedAndStoredAtTheNextSave) {
  // Two rows share kA and the third has no id key at all.
  Load({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kA}, {QStringLiteral("NoId"), QString()}});
  ASSERT_EQ(registry.Count(), 3);
  EXPECT_EQ(list->Grid().Cell(kColId, 1), kA);
  // Only the second holder of kA gets a new id; the first keeps it.
  const QString renewed = list->Grid().Cell(kColId, 2);
  EXPECT_NE(renewed, kA);
  EXPECT_EQ(renewed.size(), 38);
  EXPECT_EQ(list->GetDbByRow(2)->name, QStringLiteral("Two"));
  // A connection without an id gets one, the driver "MySQL" and "1".
  EXPECT_EQ(list->Grid().Cell(kColId, 3).size(), 38);
  EXPECT_EQ(list->Grid().Cell(kColDriverId, 3), QStringLiteral("MySQL"));
  EXPECT_EQ(list->Grid().Cell(kColOn, 3), QStringLiteral("1"));
  // The new ids live in the grid and records only; this save is what puts them in the file.
  list->SaveDatabaseGridToConf();
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("id_2")), renewed);
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("id_3")), list->Grid().Cell(kColId, 3));
}

TEST_F(TConnectionListTest, SortingKeepsTheSelectedConnectionAndStoresTheNewOrder) {
  Load({{QStringLiteral("charlie"), kC}, {QStringLiteral("Alpha"), kA}, {QStringLiteral("bravo"), kB}});
  // The names differ in case. The expected order Alpha, bravo, charlie shows that the sort ignores
  // case.
  list->SelectRow(3);  // bravo
  list->SortByColumn(kColName);
  EXPECT_EQ(GridNames(), QStringList({QStringLiteral("Alpha"), QStringLiteral("bravo"), QStringLiteral("charlie")}));
  // The selection follows bravo from row 3 to row 2.
  EXPECT_EQ(list->Grid().CurrentRow(), 2);
  EXPECT_EQ(list->GetSelectedDb()->id, kB);
  EXPECT_EQ(list->GetDbByRow(3)->id, kC);
  // The sort is saved at once, so the file's rows follow the grid.
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("name_1")), QStringLiteral("Alpha"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("id_3")), kC);
  // The store's rows follow the grid: a fresh load shows the sorted order.
  TDbList again;
  TConnectionList reloaded(again, conf());
  reloaded.Load();
  QStringList names;
  for (int r = 1; r < reloaded.Grid().RowCount(); ++r) names << reloaded.GetDbByRow(r)->name;
  EXPECT_EQ(names, GridNames());
}

TEST_F(TConnectionListTest, PaintingOffSavesOnlyTheRowsThatChanged) {
  Load({{QStringLiteral("One"), kA, 1}, {QStringLiteral("Two"), kB, 0}, {QStringLiteral("Three"), kC, 1}});
  // Pressing on row 1, which is on, switches it off and makes "0" the value painted onto the rows
  // the mouse passes.
  list->SwitchPress(1);
  EXPECT_EQ(list->MouseSwitch(), QStringLiteral("0"));
  list->SwitchOver(2);
  list->SwitchOver(3);
  list->SwitchOver(3);  // passing a row again changes nothing
  list->SwitchRelease();
  // Release ends the painting, so later passes change nothing.
  EXPECT_TRUE(list->MouseSwitch().isEmpty());
  list->SwitchOver(1);  // the button is up: nothing happens
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(list->Grid().Cell(kColOn, r), QStringLiteral("0")) << r;
    EXPECT_EQ(list->GetDbByRow(r)->active, 0) << r;
    EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("active_") + QString::number(r)), QStringLiteral("0")) << r;
  }
  // The writes count saved records: rows 1 and 3 changed once each. Row 2 was already off and was
  // not saved.
  EXPECT_EQ(secrets->writes.value(DbPasswordKey(kA)), 1);
  EXPECT_EQ(secrets->writes.value(DbPasswordKey(kB)), 0);  // already off: not saved again
  EXPECT_EQ(secrets->writes.value(DbPasswordKey(kC)), 1);

  // Row 2 is now off, so pressing it paints "1". The record changes on the press, before any
  // release.
  list->SwitchPress(2);  // an off row paints "1"
  EXPECT_EQ(list->MouseSwitch(), QStringLiteral("1"));
  EXPECT_EQ(registry.Find(kB)->active, 1);
  list->SwitchRelease();
}

// Each question to a keyring is a round trip: a save asks it only where a secret may be.
TEST_F(TConnectionListTest, SavingAsksTheSecretStoreOnlyWhereASecretMayBe) {
  // After its password is cleared, kB is saved twice: the first save removes the stored secret,
  // the second does not ask again.
  Load({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB}});
  TDb* two = registry.Find(kB);
  two->password.clear();
  list->SetEditText(kColName, 2, QStringLiteral("Two without a password"));  // saves the record
  EXPECT_EQ(secrets->removes.value(DbPasswordKey(kB)), 1);  // read from the file: it may be stored
  EXPECT_FALSE(secrets->secrets.contains(DbPasswordKey(kB)));
  list->SetEditText(kColName, 2, QStringLiteral("Two"));
  EXPECT_EQ(secrets->removes.value(DbPasswordKey(kB)), 1);  // known to be gone

  // The new file connection has no password, so adding it neither writes nor removes a password or
  // an SSH secret.
  auto file = std::make_unique<TDb>();
  file->name = QStringLiteral("notes");
  file->driverId = QStringLiteral("sqlite");
  file->hostIp = QStringLiteral("/tmp/notes.db");
  file->GenerateUniqueId();
  const QString id = file->id;
  list->AddConnection(std::move(file));
  EXPECT_EQ(secrets->removes.value(DbPasswordKey(id)), 0);
  EXPECT_EQ(secrets->removes.value(SshSecretKey(id)), 0);
  EXPECT_EQ(secrets->writes.value(DbPasswordKey(id)), 0);

  // A new record saved with a password, then without: the store holds nothing afterwards.
  TDb* added = registry.Find(id);
  ASSERT_NE(added, nullptr);
  // Made a server connection with a password, the record is saved with a secret. When the password
  // is cleared, the next save removes that secret.
  added->driverId = QStringLiteral("mysql");
  added->password = QStringLiteral("pw");
  list->SetEditText(kColName, list->RowOfId(id), QStringLiteral("notes on the server"));
  EXPECT_EQ(secrets->secrets.value(DbPasswordKey(id)), QStringLiteral("pw"));
  added->password.clear();
  list->SetEditText(kColName, list->RowOfId(id), QStringLiteral("notes"));
  EXPECT_FALSE(secrets->secrets.contains(DbPasswordKey(id)));
}

TEST_F(TConnectionListTest, EditingACellWritesTheRecordAndSavesIt) {
  Load({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB}});
  // Name and on-flag edits change the record; the dependency-mask edit leaves the record's mask as
  // it was stored.
  list->SetEditText(kColName, 2, QStringLiteral("Renamed"));
  list->SetEditText(kColOn, 2, QStringLiteral("0"));
  list->SetEditText(kColDepMask, 2, QStringLiteral("*.txt"));  // only saves
  const TDb* two = registry.Find(kB);
  EXPECT_EQ(two->name, QStringLiteral("Renamed"));
  EXPECT_EQ(two->active, 0);
  EXPECT_EQ(two->depMask, QStringLiteral("*.xml;*.sql"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("name_2")), QStringLiteral("Renamed"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("active_2")), QStringLiteral("0"));
}

TEST_F(TConnectionListTest, SearchSkipsThePasswordColumnAndGoesColumnByColumn) {
  // Row 1's password is "xyz", row 3's name is "xyZ-three" and row 3 keeps the default password
  // "secret".
  Load({{QStringLiteral("One"), kA, 1, QStringLiteral("zhost"), QStringLiteral("mysql"), QStringLiteral("xyz")},
        {QStringLiteral("Two"), kB, 1, QStringLiteral("other"), QStringLiteral("mysql"), QStringLiteral("pw")},
        {QStringLiteral("xyZ-three"), kC}});
  // The match ignores case and skips row 1's password, landing on row 3's name.
  EXPECT_TRUE(list->SearchDatabases(QStringLiteral("XYZ")));  // the name, not the password of row 1
  EXPECT_EQ(list->Grid().CurrentRow(), 3);
  EXPECT_EQ(list->Grid().Col(), kColName);
  // "OTH" matches "other" in row 2's host column, and the selection moves there.
  EXPECT_TRUE(list->SearchDatabases(QStringLiteral("OTH")));
  EXPECT_EQ(list->Grid().CurrentRow(), 2);
  EXPECT_EQ(list->Grid().Col(), kColHost);
  // "secret" is stored only as a password, so nothing is found. An empty search also finds nothing
  // and leaves the selection on row 2.
  EXPECT_FALSE(list->SearchDatabases(QStringLiteral("secret")));  // passwords are never searched
  EXPECT_FALSE(list->SearchDatabases(QString()));
  EXPECT_EQ(list->Grid().CurrentRow(), 2);
  // A hit in the id column (which cannot be selected) selects the row at its name.
  EXPECT_TRUE(list->SearchDatabases(QStringLiteral("cccccccc")));
  EXPECT_EQ(list->Grid().CurrentRow(), 3);
  EXPECT_EQ(list->Grid().Col(), kColName);
}

TEST_F(TConnectionListTest, ThePasswordStaysOutOfTheGrid) {
  Load({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB, 1, QStringLiteral("h"), QStringLiteral("mysql"), QString()}});
  // A password shows as the mask; an empty password shows as an empty cell.
  EXPECT_EQ(list->Grid().Cell(kColPassword, 1), QStringLiteral("*******"));
  EXPECT_EQ(list->Grid().Cell(kColPassword, 2), QString());
  // Text typed into the password cell does not reach the record, even after every cell is written
  // back.
  list->SetEditText(kColPassword, 1, QStringLiteral("typed"));
  list->SaveDatabaseGridToConf();  // writes every cell back: the mask is no password
  EXPECT_EQ(registry.Find(kA)->password, QStringLiteral("secret"));
  EXPECT_EQ(secrets->secrets.value(DbPasswordKey(kA)), QStringLiteral("secret"));
  // The file holds no password; it stays in the secret store.
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("pass_1")), QString());

  list->Grid().SetCurrent(kColName, 1);
  // A normal cell gives its text to copy; the password cell gives nothing.
  EXPECT_EQ(list->CurrentCellCopyText(), std::optional<QString>(QStringLiteral("One")));
  list->Grid().SetCurrent(kColPassword, 1);
  EXPECT_EQ(list->CurrentCellCopyText(), std::nullopt);
}

TEST_F(TConnectionListTest, TheIdColumnAndHiddenColumnsCannotBeSelected) {
  Load({{QStringLiteral("One"), kA}});
  // Before reducing, the id column alone is not selectable. Reducing hides the host column and
  // those after it, making them unselectable too, while the on column stays selectable.
  EXPECT_TRUE(list->CanSelectCell(kColName));
  EXPECT_FALSE(list->CanSelectCell(kColId));
  EXPECT_TRUE(list->CanSelectCell(kColHost));
  list->DatabasesGridReduce();
  EXPECT_FALSE(list->CanSelectCell(kColHost));
  EXPECT_TRUE(list->CanSelectCell(kColOn));
}

TEST_F(TConnectionListTest, IncreaseAndReduceSizeTheColumns) {
  Load({{QStringLiteral("One"), kA}});
  list->Grid().SetCurrent(kColUser, 1);
  // The current cell is in the user column, which the reduce hides, so the selection moves to the
  // on column. Hidden columns get width -1.
  const int reduced = list->DatabasesGridReduce();
  for (int c = kColHost; c < kConnectionColCount; ++c) EXPECT_EQ(list->Grid().ColWidth(c), -1) << c;
  EXPECT_EQ(list->Grid().Col(), kColOn);
  EXPECT_EQ(reduced, 24 + 130 + list->Grid().DefaultColWidth() + 3);  // columns 0-2 and their lines
  const int panel = list->DatabasesGridIncrease();
  // Increasing sets the size column to 45, the host to 200 and the seven columns from the user on
  // to 100.
  EXPECT_EQ(list->Grid().ColWidth(kColSize), 45);
  EXPECT_EQ(list->Grid().ColWidth(kColHost), 200);
  for (int c = kColUser; c < kConnectionColCount; ++c) EXPECT_EQ(list->Grid().ColWidth(c), 100) << c;
  EXPECT_EQ(panel, list->VisibleColumnsWidth() + 50);
  // 24+130+45+200+700 is 1099, plus 11 grid lines gives 1110, plus 50 gives a panel of 1160.
  EXPECT_EQ(panel, 24 + 130 + 45 + 200 + 7 * 100 + 11 + 50);  // with the grid lines
}
} // namespace
