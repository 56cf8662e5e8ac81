// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's export wiring on the demo database: the rows of the grid's condition go
// into a new query tab or a file; a cancelled save, a refused condition or a failing
// statement writes nothing, opens no tab and leaves an existing file as it was.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/demo/DemoDatabase.h"
#include "foundation/files/Files.h"
#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TDbConnection.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/widgets/TStatementProgress.h"
#include "query/widgets/Tcloud.h"
#include "support/ScriptedUi.h"
#include "support/TestText.h"
#include "ui/main/TQueryTabs.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Fixture for the export tests: every test gets scripted dialogs, message boxes, file dialogs and
// desktop, a new TMain, and a freshly built demo database in which the orders table is selected.
class TMainExportTest : public ::testing::Test {
protected:
  // The scripted seams are installed before the window is built; any failed ASSERT here ends
  // SetUp, and gtest then skips the test body, so no test runs without the database or the orders
  // table.
  void SetUp() override {
    const TScriptedUi ui = InstallScriptedUi();
    dialogs = ui.dialogs;
    boxes = ui.boxes;
    const TScriptedFiles seams = InstallScriptedFiles();
    files = seams.files;
    desktop = seams.desktop;
    main = std::make_unique<TMain>();
    const QString shop = QDir(AppDataPath()).filePath(QStringLiteral("export-shop.db"));
    // Removes any earlier file first, so CreateDemoDatabase always starts from an empty path.
    QFile::remove(shop);
    QString error;
    // If creation fails, the returned error text is printed with the failure.
    ASSERT_TRUE(CreateDemoDatabase(shop, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
    // The returned TDb is the connection as registered in the window's own list; the ASSERT below
    // stops the test if it is null.
    db = RegisterDemoConnection(main->ConnectionList(), shop);
    ASSERT_NE(db, nullptr);
    // Selecting the database and then the orders table makes orders the selected table that the
    // tests export from.
    main->DatabasesGridClick();
    main->SelectTable(QStringLiteral("orders"));
    orders = db->GetTableByName(QStringLiteral("orders"));
    ASSERT_NE(orders, nullptr);
  }
  // Empties both hooks so none outlives the test, then destroys the window before the connection
  // is closed and the remembered connection parameters are forgotten.
  void TearDown() override {
    SetStatementWaitHook({});
    SetCommandBreathHook({});
    main.reset();
    dbConnection.Close();
    ForgetConnectedParams();
  }
  // The export dialog answers with the button `name` (or Cancel when empty).
  void Choose(const char* name) {
    // Each call queues one handler for the next dialog shown, so calls made in a row answer
    // dialogs in that order.
    dialogs->handlers.emplace_back([name](QObject* shown) {
      // An empty name rejects the dialog without looking at its buttons.
      if (*name == '\0') return int(QDialog::Rejected);
      // After the click, the dialog's own result is returned, so the chosen button decides whether
      // the dialog counts as accepted.
      shown->findChild<QPushButton*>(QLatin1String(name))->click();
      return qobject_cast<QDialog*>(shown)->result();
    });
  }
  // Text of the tab whose number comes last in Numbers(); an empty string when no tab is open.
  QString LastTabText() const {
    TQueryTabs* tabs = main->QueryTabs();
    return tabs->Numbers().isEmpty() ? QString() : tabs->Tab(tabs->Numbers().last())->EditorText();
  }
  // Texts of every message box shown so far, in the order they appeared.
  QStringList Shown() const {
    QStringList texts;
    for (const auto& box : boxes->shown) texts << box.text;
    return texts;
  }

  // Handles into the scripted seams, taken in SetUp and used by the tests to queue answers and
  // read what was shown.
  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
  TScriptedFileDialogs* files = nullptr;
  TScriptedDesktop* desktop = nullptr;
  std::unique_ptr<TMain> main;
  TDb* db = nullptr;
  TTable* orders = nullptr;
  // Export files are written here, and the directory goes away with the fixture.
  QTemporaryDir dir;
};

TEST_F(TMainExportTest, TheGridsRowsGoIntoANewQueryTab) {
  Choose("btnQuery");
  // The condition keeps ids 1 to 3, so three INSERT lines are expected in the new tab.
  main->ExportTableAs(*db, *orders, QStringLiteral("SELECT * FROM orders WHERE id <= 3 "), TSchemaItem::ExportInsert);
  // The lines are split on CRLF; a trailing separator would leave an empty fourth entry, so the
  // size check also shows that no separator follows the last line.
  const QStringList lines = LastTabText().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 3) << LastTabText().toStdString();
  for (const QString& line : lines) EXPECT_TRUE(line.startsWith(QStringLiteral("INSERT INTO `orders`"))) << line.toStdString();
  EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(TMainExportTest, ExportToASecondComputerSendsTheNewTabsText) {
  // The first handler answers the export dialog; the second, queued below, answers the cloud
  // dialog that follows it.
  Choose("btnSecondComputer");
  QString sending;
  // Records the text handed to the upload and rejects, so nothing is actually uploaded.
  dialogs->handlers.emplace_back([&sending](QObject* shown) {
    auto* cloud = qobject_cast<Tcloud*>(shown);
    EXPECT_NE(cloud, nullptr);
    if (cloud == nullptr) return int(QDialog::Rejected);
    sending = cloud->upload.SourceText;
    EXPECT_FALSE(cloud->btnUpload->isHidden());
    EXPECT_TRUE(cloud->pnlTop->isHidden());
    return int(QDialog::Rejected);
  });
  main->ExportTableAs(*db, *orders, QStringLiteral("SELECT * FROM orders WHERE id <= 2 "), TSchemaItem::ExportInsert);
  // Exactly two dialogs, in this order: the export choice, then the cloud window.
  EXPECT_EQ(dialogs->dialogsShown, QStringList({QStringLiteral("exportData"), QStringLiteral("cloud")}));
  EXPECT_EQ(sending.count(QStringLiteral("INSERT INTO `orders`")), 2) << sending.toStdString();
  // The text sent is the same as the text of the query tab opened for the export.
  EXPECT_EQ(sending, LastTabText());
  EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(TMainExportTest, AFileIsWrittenWholeAndShown) {
  const QString path = dir.filePath(QStringLiteral("orders.sql"));
  Choose("btnFile");
  // The save dialog answers with this path.
  files->answers.push_back({path});
  // An empty condition exports the whole table, here as UPDATE statements.
  main->ExportTableAs(*db, *orders, QString(), TSchemaItem::ExportUpdate);
  const QString text = QString::fromUtf8(ReadAll(path));
  // Forty newlines, one for each row of the demo's orders table, whose count of 40 is checked at
  // the end of the next test.
  EXPECT_EQ(text.count(QLatin1Char('\n')), 40);
  EXPECT_TRUE(text.startsWith(QStringLiteral("UPDATE `orders` SET "))) << text.left(80).toStdString();
  // The written file is shown in the file manager exactly once.
  EXPECT_EQ(desktop->shownInFileManager, QStringList{path});
}

TEST_F(TMainExportTest, NothingIsWrittenOrOpenedWhenTheExportDoesNotGoThrough) {
  const QString path = dir.filePath(QStringLiteral("kept.sql"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes\n");
  }
  // Compared at the end to show that none of the four exports opened a tab.
  const int tabsBefore = main->QueryTabs()->LastId();
  // A cancelled dialog, a cancelled save, a failing statement, a refused batch.
  Choose("");
  // The export dialog is rejected.
  main->ExportTableAs(*db, *orders, QString(), TSchemaItem::ExportInsert);
  Choose("btnFile");
  // An empty answer from the save dialog counts as a cancelled save.
  files->answers.push_back({QString()});
  main->ExportTableAs(*db, *orders, QString(), TSchemaItem::ExportInsert);
  Choose("btnFile");
  files->answers.push_back({path});
  // The unknown column makes the statement fail, and the existing file must keep its old bytes.
  main->ExportTableAs(*db, *orders, QStringLiteral("SELECT * FROM orders WHERE no_such_column = 1"), TSchemaItem::ExportInsert);
  Choose("btnQuery");
  // Two statements in one condition are refused before anything runs.
  main->ExportTableAs(*db, *orders, QStringLiteral("SELECT * FROM orders WHERE 1=1; DELETE FROM orders"),
                      TSchemaItem::ExportInsert);
  EXPECT_EQ(ReadAll(path), QByteArray("old bytes\n"));
  EXPECT_EQ(main->QueryTabs()->LastId(), tabsBefore);
  EXPECT_TRUE(desktop->shownInFileManager.isEmpty());
  // Only the failing statement and the refused batch show a message; the two cancels show none.
  ASSERT_EQ(Shown().size(), 2) << Shown().join('\n').toStdString();
  EXPECT_TRUE(Shown()[0].contains(QStringLiteral("no_such_column"))) << Shown()[0].toStdString();
  EXPECT_TRUE(Shown()[1].contains(QStringLiteral("single statement"))) << Shown()[1].toStdString();
  // Reconnects and counts the rows: all 40 orders are still there, so the DELETE of the batch
  // never ran.
  ASSERT_TRUE(db->dbConnect());
  sql.SetText(QStringLiteral("SELECT count(*) FROM orders"));
  sql.Open();
  EXPECT_EQ(sql.Fields(0).AsInteger(), 40);
}

TEST_F(TMainExportTest, CancelInTheStatementProgressEndsTheExportWithoutAFile) {
  // Installs the statement-progress window, which has the Cancel button the timer clicks below.
  TStatementProgress::Install();
  const QString path = dir.filePath(QStringLiteral("slow.sql"));
  Choose("btnFile");
  files->answers.push_back({path});
  bool windowShown = false;
  // The timer can only fire while ExportTableAs is still running if the export processes events
  // during the slow statement, so windowShown being true also proves that.
  QTimer::singleShot(1000, [&windowShown] {
    TStatementProgress* progress = TStatementProgress::Current();
    windowShown = progress != nullptr && progress->isVisible();
    if (progress != nullptr)
      QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("btnCancelStatement")), Qt::LeftButton);
  });
  // The recursive count to two billion keeps the statement running long enough for the cancel to
  // arrive in the middle of it.
  main->ExportTableAs(*db, *orders,
                      QStringLiteral("SELECT * FROM orders WHERE (SELECT count(*) FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                                     "SELECT x + 1 FROM n WHERE x < 2000000000) SELECT x FROM n)) > 0"),
                      TSchemaItem::ExportInsert);
  EXPECT_TRUE(windowShown);
  // A cancelled statement leaves no file behind at the chosen path.
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(desktop->shownInFileManager.isEmpty());
  ASSERT_EQ(Shown().size(), 1) << Shown().join('\n').toStdString();
  // The one message shown reports the cancel.
  EXPECT_TRUE(Shown()[0].contains(QStringLiteral("Cancelled"))) << Shown()[0].toStdString();
}
} // namespace
