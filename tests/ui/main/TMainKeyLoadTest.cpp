// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting a MariaDB database: the table list first, the key pictures once the schema's
// keys have come in the background (a status-bar progress with Cancel meanwhile), and the
// selected table's keys page from its own keys.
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

  ASSERT_TRUE(WaitUntil([&] {
    QCoreApplication::processEvents();
    return !main.KeyLoad().Running();
  }));
  EXPECT_FALSE(main.Status()->KeyProgressShown());
  EXPECT_FALSE(db->keysByTable);
  EXPECT_EQ(page->KeyMarks().outgoing, QSet<QString>{QStringLiteral("orders")});
  EXPECT_EQ(page->KeyMarks().incoming, QSet<QString>{QStringLiteral("customers")});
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
  // Selecting the database again reads the keys again.
  main.DatabasesGridClick();
  ASSERT_TRUE(WaitUntil([&] {
    QCoreApplication::processEvents();
    return !main.KeyLoad().Running();
  }));
  EXPECT_EQ(main.TablesPage()->KeyMarks().incoming, QSet<QString>{QStringLiteral("customers")});
}
} // namespace
