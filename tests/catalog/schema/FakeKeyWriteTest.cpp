// SPDX-License-Identifier: GPL-3.0-or-later
// Virtual keys written on a real SQLite file: the key's row and its pairs in one
// transaction, shown by the catalog as "CONSTRAINT_FAKE_" + id.
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/schema/FakeKeyWrite.h"
#include "catalog/schema/ForeignKeySql.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Scripted message boxes replace the platform's, so no prompt waits for a person during the tests.
class FakeKeyWriteTest : public TLiveConnectionTest {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("keys.db")));
    RunOrFail(*db, QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
    RunOrFail(*db, QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER, shop INTEGER)"));
  }
  QString Column0(const char* query) { return FirstColumn(*db, QString::fromLatin1(query)); }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

TEST_F(FakeKeyWriteTest, AKeyAndItsPairsAreWrittenAndDroppedTogether) {
  // Two pairs for the first key and one for the second are written. The ref rows keep the order of
  // writing, which the rowid ordering checks.
  const qint64 first = WriteFakeFk(*db, QStringLiteral("orders"), QStringLiteral("customers"),
                                   {{QStringLiteral("customer_id"), QStringLiteral("id")}, {QStringLiteral("shop"), QStringLiteral("name")}});
  const qint64 second = WriteFakeFk(*db, QStringLiteral("customers"), QStringLiteral("orders"), {{QStringLiteral("id"), QStringLiteral("id")}});
  EXPECT_EQ(Column0("SELECT count(*) FROM _fake_fk"), QStringLiteral("2"));
  EXPECT_EQ(Column0("SELECT `column` || '>' || ref_column FROM _fake_fk_ref ORDER BY rowid"), QStringLiteral("customer_id>id|shop>name|id>id"));
  // Clearing the cached tables and keys makes the catalog read the fake tables again, so the new
  // keys are seen.
  db->tables.reset();
  db->fks.reset();
  const TFk* fk = db->GetFkByName(QStringLiteral("CONSTRAINT_FAKE_") + QString::number(first));
  ASSERT_NE(fk, nullptr);
  EXPECT_TRUE(fk->fake);
  // columnsCsv(false) gives the referencing columns in pair order, joined by ", ".
  EXPECT_EQ(fk->columnsCsv(false), QStringLiteral("customer_id, shop"));

  // Dropping the first key removes its key row and both of its pairs. The second key and its pair
  // remain.
  RunOrFail(*db, SqlDropConstraint(*db, *fk));
  EXPECT_EQ(Column0("SELECT id FROM _fake_fk"), QString::number(second));
  EXPECT_EQ(Column0("SELECT _fake_fk_id || `column` FROM _fake_fk_ref"), QString::number(second) + QStringLiteral("id"));
}

TEST_F(FakeKeyWriteTest, AFailingPairLeavesNothing) {
  // The fake tables are made in advance so that the trigger below has a table to attach to.
  db->createFakeTables();
  RunOrFail(*db, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON _fake_fk_ref WHEN NEW.`column` = 'bad' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // The trigger aborts the second pair. WriteFakeFk throws ESqlError, and the key row and the
  // first pair, which were already written, are rolled back with it.
  EXPECT_THROW(WriteFakeFk(*db, QStringLiteral("orders"), QStringLiteral("customers"),
                           {{QStringLiteral("customer_id"), QStringLiteral("id")}, {QStringLiteral("bad"), QStringLiteral("id")}}),
               ESqlError);
  EXPECT_EQ(Column0("SELECT count(*) FROM _fake_fk"), QStringLiteral("0"));
  EXPECT_EQ(Column0("SELECT count(*) FROM _fake_fk_ref"), QStringLiteral("0"));
}
} // namespace
