// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's backup wiring: "Backup" runs the dialog over the active connections and
// reloads the tables; the "Backups" page lists a table's backups and a double click shows
// the file in the file manager.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/demo/DemoDatabase.h"
#include "foundation/files/Files.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TDbConnection.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/widgets/TbackupForm.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Scripted dialogs, message boxes and desktop are installed before the window exists, and the
// backup index is emptied both before and after each test so no backup carries over.
class TMainBackupTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs = d.get();
    Platform().setDialogs(std::move(d));
    Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
    auto desk = std::make_unique<TScriptedDesktop>();
    desktop = desk.get();
    Platform().setDesktop(std::move(desk));
    Log().Reset();
    DropAllBackups();
  }
  void TearDown() override {
    // The window is destroyed before the shared connection is closed and its parameters are
    // forgotten.
    main.reset();
    dbConnection.Close();
    ForgetConnectedParams();
    DropAllBackups();
  }

  TScriptedDialogs* dialogs = nullptr;
  TScriptedDesktop* desktop = nullptr;
  std::unique_ptr<TMain> main;
  // Backups go to a temporary directory that is removed together with the fixture.
  QTemporaryDir backups;
};

TEST_F(TMainBackupTest, BackupRunsTheDialogAndTheBackupsPageListsTheResult) {
  main = std::make_unique<TMain>();
  const QString shop = QDir(AppDataPath()).filePath(QStringLiteral("shop.db"));
  QString error;
  // The error text is printed only if creating the demo database fails.
  ASSERT_TRUE(CreateDemoDatabase(shop, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
  TDb* db = RegisterDemoConnection(main->ConnectionList(), shop);
  ASSERT_NE(db, nullptr);
  // Clicking the databases grid selects the demo connection, so Backup has a connection to work
  // on.
  main->DatabasesGridClick();
  main->ConnectionPanel()->BackupDirEdit()->setText(backups.path());
  // The handler runs the backup form's timer step itself while the form is shown, so the backup is
  // made in that one step; 0 is returned as the dialog's result.
  dialogs->handlers.emplace_back([](QObject* dialog) {
    auto* form = qobject_cast<TbackupForm*>(dialog);
    if (form != nullptr) form->Timer1Timer();
    return 0;
  });

  main->ConnectionPanel()->findChild<QPushButton*>(QStringLiteral("btnBackup"))->click();
  EXPECT_EQ(dialogs->dialogsShown, QStringList{QStringLiteral("backupForm")});
  // Each backup is stored under a date folder, in a zip named by SafeFileName of the connection's
  // name.
  const QString zip = QDir(backups.path()).filePath(QStringLiteral("2024 01 05/") + SafeFileName(db->name) + ".zip");
  EXPECT_TRUE(QFile::exists(zip)) << zip.toStdString();

  main->SelectTable(QStringLiteral("orders"));
  TTablePages* pages = main->TablesPage()->Pages();
  EXPECT_TRUE(pages->PageVisible(pages->BackupsPage()));
  // Two rows: the header and the single backup, which covers the whole database and so is listed
  // for the orders table too.
  EXPECT_EQ(pages->BackupsGrid().RowCount(), 2);
  EXPECT_EQ(pages->BackupsGrid().Cell(1, 1), "2024 01 05") << "the whole database's backup";
  EXPECT_TRUE(pages->BackupsGrid().Cell(2, 1).endsWith(" KB")) << pages->BackupsGrid().Cell(2, 1).toStdString();
  // A double click on the backup row asks the desktop to show that zip file in the file manager.
  emit pages->BackupsGridView()->cellDoubleClicked(1, 1);
  EXPECT_EQ(desktop->shownInFileManager, QStringList{zip});
}
} // namespace
