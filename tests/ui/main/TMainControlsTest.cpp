// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TMain.h"

#include "catalog/connlist/ConnectionListFixture.h"
#include "catalog/demo/DemoDatabase.h"
#include "data/widgets/TDataPopupMenu.h"
#include "foundation/files/Files.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "support/UnhandledControls.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TQueryTabs.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
class TMainControlsTest : public TConnectionListTest {
protected:
  void SetUp() override {
    TConnectionListTest::SetUp();
    Platform().setDialogs(std::make_unique<TScriptedDialogs>());
  }
};

// Every menu item and button of the main window runs something when pressed: a command
// that is not there yet keeps its control hidden. The window shows as much as it can: a
// MySQL connection is registered (the backup controls would show), and a demo shop is open
// with a table selected and a query tab.
TEST_F(TMainControlsTest, EveryVisibleControlOfTheMainWindowRunsSomething) {
  Store({{QStringLiteral("Server"), QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}"), 0}});
  TMain main;
  const QString path = QDir(AppDataPath()).filePath(QStringLiteral("shop.db"));
  QString error;
  ASSERT_TRUE(CreateDemoDatabase(path, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
  RegisterDemoConnection(main.ConnectionList(), path);
  main.DatabasesGridClick();
  main.SelectTable(QStringLiteral("orders"));
  main.QueryTabs()->CreateAndUseQuery(QStringLiteral("SELECT 1"));  // fills "Query 1"
  main.QueryTabs()->CreateAndUseQuery(QStringLiteral("SELECT 2"));  // a closable second tab
  main.show();

  ASSERT_FALSE(main.findChild<QWidget*>(QStringLiteral("DbNew"))->isHidden());
  const QString closeName = QStringLiteral("btnCloseQuery") + QString::number(main.QueryTabs()->Numbers().constLast());
  auto* close = main.findChild<QWidget*>(closeName);
  ASSERT_NE(close, nullptr) << closeName.toStdString();
  ASSERT_FALSE(close->isHidden());
  EXPECT_EQ(UnhandledControls(&main), QStringList());
  // The data grids' popup menu is shared by the whole program, outside the window.
  EXPECT_EQ(UnhandledControls(&DataPopupMenu()), QStringList());

  // The walk sees a button and a menu item nobody listens to.
  auto* button = new QPushButton(QStringLiteral("Loose"), main.DataPage());
  button->setObjectName(QStringLiteral("btnLoose"));
  QAction* item = main.findChild<QMenu*>(QStringLiteral("MainMenu"))->addAction(QStringLiteral("Loose"));
  item->setObjectName(QStringLiteral("actLoose"));
  EXPECT_EQ(UnhandledControls(&main),
            QStringList({QStringLiteral("action 'actLoose' (Loose)"), QStringLiteral("button 'btnLoose' (Loose)")}));
}
} // namespace
