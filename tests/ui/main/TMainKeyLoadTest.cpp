// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting a MariaDB database: the table list first, the key pictures once the schema's
// keys have come in the background (a status-bar progress with Cancel meanwhile), and the
// selected table's pages from its own keys, columns and indexes; the schema's columns and
// indexes follow in the background.
#include "ui/main/TMain.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/SchemaKeyLoad.h"
#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/grid/TStringGrid.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "support/WaitUntil.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QToolButton>

namespace {
class TMainKeyLoadTest : public TLiveConnectionTest {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    Platform().setDialogs(std::make_unique<TScriptedDialogs>());
    auto b = std::make_unique<TScriptedMessageBoxes>();
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
  }
  static void Build(TDb& record) {
    for (const char* statement :
         {"CREATE TABLE customers (id INT PRIMARY KEY)",
          "CREATE TABLE orders (id INT PRIMARY KEY, customer_id INT, CONSTRAINT fk_orders_customer FOREIGN KEY "
          "(customer_id) REFERENCES customers (id))",
          "CREATE TABLE notes (id INT PRIMARY KEY)"})
      RunOrFail(record, QString::fromLatin1(statement));
  }
  static TDb* Open(TMain& main, const TMariaDbTestServer& server, const TFreshMariaDb& fresh) {
    auto record = MariaDbRecord(server, fresh.name);
    record->name = QStringLiteral("Keys shop");
    TDb* db = main.ConnectionList().AddConnection(std::move(record));
    main.DatabasesGridClick();
    return db;
  }
  // Statements that read the whole schema's columns or indexes.
  static int WholeSchemaReads() {
    const QString log = ActivityLogText();
    return static_cast<int>(log.count(QStringLiteral("`TABLE_SCHEMA`= DATABASE() order by")) +
                            log.count(QStringLiteral("TABLE_SCHEMA = DATABASE() GROUP BY")));
  }
  TScriptedMessageBoxes* boxes = nullptr;
};

TEST_F(TMainKeyLoadTest, TheListComesBeforeTheKeysAndThePicturesAfterThem) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Build(*fresh.record);
  TMain main;
  TDb* db = Open(main, server, fresh);
  // No event has run yet: the list is there, the keys are on their way.
  TTablesPage* page = main.TablesPage();
  EXPECT_EQ(page->Grid().RowCount(), 4);
  EXPECT_TRUE(main.Status()->KeyProgressShown());
  EXPECT_TRUE(main.KeyLoad().Running());
  EXPECT_TRUE(page->KeyMarks().outgoing.isEmpty());
  EXPECT_TRUE(db->keysByTable);
  // The first table (customers) is selected: its keys page shows its own keys already.
  EXPECT_EQ(main.GetSelectedTable()->Name, QStringLiteral("customers"));
  TTablePages* pages = page->Pages();
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->ForeignKeysPage())), QStringLiteral("Foreign keys (0/1)"));
  // Its columns and indexes were read for it alone.
  EXPECT_EQ(pages->ColumnsGrid().Cell(1, 1), QStringLiteral("id"));
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->IndexesPage())), QStringLiteral("Indexes (1)"));
  EXPECT_TRUE(db->columnsByTable);
  EXPECT_TRUE(db->indexesByTable);
  ASSERT_NE(db->Columns, nullptr);
  EXPECT_EQ(db->Columns->Count(), 1);
  EXPECT_EQ(WholeSchemaReads(), 0);

  ASSERT_TRUE(WaitUntil([&] {
    QCoreApplication::processEvents();
    return !main.KeyLoad().Running();
  }));
  EXPECT_FALSE(main.Status()->KeyProgressShown());
  EXPECT_FALSE(db->keysByTable);
  EXPECT_EQ(page->KeyMarks().outgoing, QSet<QString>{QStringLiteral("orders")});
  EXPECT_EQ(page->KeyMarks().incoming, QSet<QString>{QStringLiteral("customers")});
  // The schema's columns and indexes came, a few tables a statement.
  EXPECT_FALSE(db->columnsByTable);
  EXPECT_FALSE(db->indexesByTable);
  EXPECT_EQ(db->Columns->Count(), 3);
  EXPECT_EQ(db->indexes->Count(), 3);
  EXPECT_EQ(WholeSchemaReads(), 0);
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(TMainKeyLoadTest, CancelLeavesAWorkingWindowWithoutPictures) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Build(*fresh.record);
  TMain main;
  TDb* db = Open(main, server, fresh);
  ASSERT_TRUE(main.Status()->KeyProgressShown());
  main.Status()->findChild<QToolButton*>(QStringLiteral("btnKeyLoadCancel"))->click();
  EXPECT_FALSE(main.Status()->KeyProgressShown());
  EXPECT_FALSE(main.KeyLoad().Running());
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(main.TablesPage()->KeyMarks().incoming.isEmpty());
  EXPECT_TRUE(db->keysByTable);
  // Another table still shows its keys, read for it alone.
  main.SelectTable(QStringLiteral("orders"));
  TTablePages* pages = main.TablesPage()->Pages();
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->ForeignKeysPage())), QStringLiteral("Foreign keys (1/0)"));
  EXPECT_EQ(pages->FkFromGrid().Cell(5, 1), QStringLiteral("fk_orders_customer"));
  // Its columns too; no list holds part of the schema's.
  EXPECT_TRUE(db->columnsByTable);
  EXPECT_EQ(pages->ColumnsGrid().Cell(1, 2), QStringLiteral("customer_id"));
  EXPECT_EQ(db->Columns->Count(), 2);
  EXPECT_EQ(WholeSchemaReads(), 0);
  // Selecting the database again reads the keys again.
  main.DatabasesGridClick();
  ASSERT_TRUE(WaitUntil([&] {
    QCoreApplication::processEvents();
    return !main.KeyLoad().Running();
  }));
  EXPECT_EQ(main.TablesPage()->KeyMarks().incoming, QSet<QString>{QStringLiteral("customers")});
}
} // namespace
