// SPDX-License-Identifier: GPL-3.0-or-later
// A screen reader hears every control of the main window and of the program's dialogs by a
// human name: its caption, label, placeholder or tool tip, never its internal name. Labels
// are read as the text they show, and grids announce their column headers.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/demo/DemoDatabase.h"
#include "data/widgets/TColumns.h"
#include "data/widgets/TFormatDialog.h"
#include "data/widgets/TInputMemoBox.h"
#include "data/widgets/TdataForm.h"
#include "data/widgets/TfillValues.h"
#include "data/widgets/Tgotof.h"
#include "data/widgets/TinsertRec.h"
#include "data/widgets/TopenUrl.h"
#include "foundation/files/Files.h"
#include "maintenance/widgets/TCompare.h"
#include "maintenance/widgets/TMComparer.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "platform/widgets/SpokenNames.h"
#include "query/widgets/TTextSearchDialog.h"
#include "query/widgets/Tcloud.h"
#include "query/widgets/Tclouddown.h"
#include "query/widgets/TrunSqlDialog.h"
#include "support/AccessibleNames.h"
#include "ui/dialogs/TeditDb.h"
#include "ui/dialogs/Tnewdb.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TScriptFiles.h"
#include "ui/main/TTablesPage.h"
#include "foundation/grid/widgets/TStringGridView.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Each test builds a main window with a demo shop database registered, the orders table selected
// and two query tabs open, so the walk meets the widgets those states create.
class AccessibleNamesTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallSpokenNames();  // as the program does at start
    Platform().setDialogs(std::make_unique<TScriptedDialogs>());
    Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
    main = std::make_unique<TMain>();
    const QString path = QDir(AppDataPath()).filePath(QStringLiteral("shop.db"));
    QString error;
    // The demo database is made with small sizes; the assertion prints the returned error text if
    // creation fails.
    ASSERT_TRUE(CreateDemoDatabase(path, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
    db = RegisterDemoConnection(main->ConnectionList(), path);
    // The connection is clicked and a table selected before the window is shown, so the tables
    // page and its grids are filled.
    main->DatabasesGridClick();
    main->SelectTable(QStringLiteral("orders"));
    main->QueryTabs()->CreateAndUseQuery(QStringLiteral("SELECT 1"));
    main->QueryTabs()->CreateAndUseQuery(QStringLiteral("SELECT 2"));
    main->show();
  }

  std::unique_ptr<TMain> main;
  TDb* db = nullptr;
};

TEST_F(AccessibleNamesTest, EveryControlOfTheMainWindowHasAHumanName) {
  // An empty list means every control of the window yields a human name.
  EXPECT_EQ(UnnamedControls(main.get()), QStringList());
  // The walk hears a control without a caption, and one that only has its internal name.
  auto* bare = new QLineEdit(main->ConnectionPanel());
  bare->setObjectName(QStringLiteral("edtBare"));
  auto* internal = new QLineEdit(main->ConnectionPanel());
  internal->setObjectName(QStringLiteral("edtInternal"));
  internal->setAccessibleName(QStringLiteral("edtInternal"));
  bare->show();
  internal->show();
  // Each entry gives the class, the object name and the heard name in quotes.
  EXPECT_EQ(UnnamedControls(main.get()),
            QStringList({QStringLiteral("QLineEdit 'edtBare': ''"), QStringLiteral("QLineEdit 'edtInternal': 'edtInternal'")}));
}

TEST_F(AccessibleNamesTest, EveryControlOfTheDialogsHasAHumanName) {
  // The dialogs are owned by unique_ptr and destroyed at the end of the test.
  std::vector<std::unique_ptr<QWidget>> dialogs;
  dialogs.push_back(std::make_unique<Tnewdb>(main->ConnectionList()));
  dialogs.push_back(std::make_unique<TeditDb>());
  dialogs.push_back(std::make_unique<TScriptFiles>(*db, QStringList{QStringLiteral("/tmp/a.sql"), QStringLiteral("/tmp/b.sql")}));
  dialogs.push_back(std::make_unique<TrunSqlDialog>());
  dialogs.push_back(std::make_unique<TTextSearchDialog>());
  dialogs.push_back(std::make_unique<TfillValues>());
  dialogs.push_back(std::make_unique<TInputMemoBox>());
  dialogs.push_back(std::make_unique<TinsertRec>());
  dialogs.push_back(std::make_unique<TdataForm>());
  dialogs.push_back(std::make_unique<Tgotof>());
  dialogs.push_back(std::make_unique<TopenUrl>());
  dialogs.push_back(std::make_unique<TFormatDialog>());
  dialogs.push_back(std::make_unique<TColumns>());
  dialogs.push_back(std::make_unique<TCompare>(main->ConnectionList(), [](int) {}));
  dialogs.push_back(std::make_unique<TMComparer>());
  auto cloud = std::make_unique<Tcloud>();
  // Panels that stay hidden otherwise are shown so their controls are checked too.
  cloud->pnlTop->show();  // as once the transfer is open
  dialogs.push_back(std::move(cloud));
  auto clouddown = std::make_unique<Tclouddown>();
  clouddown->pbUpload->show();
  clouddown->pbDownload->show();
  dialogs.push_back(std::move(clouddown));
  // Each dialog is shown before its walk; a failure names the dialog's class.
  for (const auto& dialog : dialogs) {
    dialog->show();
    EXPECT_EQ(UnnamedControls(dialog.get()), QStringList()) << dialog->metaObject()->className();
  }
}

TEST_F(AccessibleNamesTest, LabelsReadTheirTextAndGridsTheirHeaders) {
  for (QLabel* label : main->findChildren<QLabel*>()) {
    // Hidden, empty and rich-text labels are skipped; for the rest the heard name must be the
    // shown text without its mnemonic ampersands.
    if (label->isVisibleTo(main.get()) && !label->text().isEmpty() && label->textFormat() != Qt::RichText) {
      // remove drops every ampersand, so a label "&Save" must be heard as "Save".
      EXPECT_EQ(HeardName(label), label->text().remove(QLatin1Char('&'))) << label->objectName().toStdString();
    }
  }
  // The grid's accessible interface must offer a table interface, whose column 1 description is
  // the header "Name".
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(main->TablesPage()->GridView());
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->tableInterface(), nullptr);
  EXPECT_EQ(grid->tableInterface()->columnDescription(1), QStringLiteral("Name"));
}
} // namespace
