// SPDX-License-Identifier: GPL-3.0-or-later
// The foreign-key diagram and the schema page from the main window, on the demo shop.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/demo/DemoDatabase.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "support/WaitUntil.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TFkDiagramPage.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// This fixture builds its own window instead of using the connection list fixture. It replaces
// message boxes, file dialogs and the desktop with scripted ones and keeps pointers to them.
class TMainDiagramTest : public ::testing::Test {
protected:
  void SetUp() override {
    Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
    auto f = std::make_unique<TScriptedFileDialogs>();
    files = f.get();
    Platform().setFileDialogs(std::move(f));
    auto d = std::make_unique<TScriptedDesktop>();
    desktop = d.get();
    Platform().setDesktop(std::move(d));
    const QString path = QDir(AppDataPath()).filePath(QStringLiteral("diagram-shop.db"));
    QString error;
    ASSERT_TRUE(CreateDemoDatabase(path, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
    main = std::make_unique<TMain>();
    db = RegisterDemoConnection(main->ConnectionList(), path);
    // The window is sized and exposed before anything is drawn, so the diagram has a real size to
    // draw into.
    main->resize(1200, 800);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->DatabasesGridClick();
  }

  TFkDiagramPage* Diagram() const { return main->TablesPage()->Pages()->FkDiagram(); }
  // Shows the "Foreign keys" page's "Diagram".
  void ShowDiagram() {
    TTablePages* pages = main->TablesPage()->Pages();
    pages->setCurrentWidget(pages->ForeignKeysPage());
    // The diagram sits on a sub-tab of the "Foreign keys" page, which is found by object name.
    auto* sub = pages->findChild<QTabWidget*>(QStringLiteral("pcForeignKeys"));
    ASSERT_NE(sub, nullptr);
    sub->setCurrentWidget(Diagram());
    // The drawing waits for the layouts that the showing sets off.
    ASSERT_TRUE(WaitUntil([this] {
      QCoreApplication::processEvents();
      // Pending events are handled until the diagram has an image.
      return !Diagram()->Image().isNull();
    }));
  }
  // Lists the table of each painted area in paint order.
  QStringList AreaTables() const {
    QStringList names;
    for (const TArea& a : Diagram()->PaintAreas()) names << a.table;
    return names;
  }

  TScriptedFileDialogs* files = nullptr;
  TScriptedDesktop* desktop = nullptr;
  std::unique_ptr<TMain> main;
  TDb* db = nullptr;
};

TEST_F(TMainDiagramTest, OrdersShowsItsDetailsRightAndItsMastersLeftAndAPressGoesThere) {
  main->SelectTable(QStringLiteral("orders"));
  ShowDiagram();
  EXPECT_EQ(Diagram()->Image().size(), Diagram()->findChild<QWidget*>(QStringLiteral("FkDiagram2"))->size());
  // Details come first, then masters.
  EXPECT_EQ(AreaTables(), (QStringList{"order_items", "customers"}));
  const TArea items = Diagram()->PaintAreas()[0];
  EXPECT_GT(items.x1, Diagram()->width() / 2);  // right
  EXPECT_LT(Diagram()->PaintAreas()[1].x2, Diagram()->width() / 2);  // left

  // The click lands inside the first area, offset from its top-left corner, so it hits
  // order_items.
  QTest::mouseClick(Diagram()->findChild<QWidget*>(QStringLiteral("FkDiagram2")), Qt::LeftButton, {},
                    QPoint(items.x1 + 20, items.y1 + 40));
  ASSERT_NE(main->GetSelectedTable(), nullptr);
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("order_items"));
  // After the move the diagram is redrawn for order_items: orders and products are its masters.
  EXPECT_EQ(AreaTables(), (QStringList{"orders", "products"}));
}

TEST_F(TMainDiagramTest, DrawingTheSameTableAgainSendsNoStatement) {
  main->SelectTable(QStringLiteral("orders"));
  ShowDiagram();
  // The log row count before drawing again; it is unchanged afterwards, so the redraw sent no
  // statement.
  const int rows = Log().RowCount();
  main->PaintFkDiagram2(*db, *main->GetSelectedTable());
  EXPECT_EQ(Log().RowCount(), rows);
  EXPECT_EQ(AreaTables(), (QStringList{"order_items", "customers"}));
}

TEST_F(TMainDiagramTest, TheConnectionListsExportWritesTheSchemaPage) {
  QAction* item = nullptr;
  // The menu item is found by its caption; if several match, the last one is kept.
  for (QAction* action : main->findChildren<QAction*>())
    if (action->text() == QStringLiteral("Export schema diagram")) item = action;
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible());
  const QString page = QDir(AppDataPath()).filePath(QStringLiteral("database_schema.html"));
  // The queued answer is the path the save dialog returns.
  files->answers.push_back({page});
  item->trigger();
  EXPECT_EQ(desktop->opened, QStringList{page});
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // The page describes each table as an object with an "id", and it must not mention _fake_fk.
  EXPECT_TRUE(text.contains(QStringLiteral("{\"id\":\"orders\" ")));
  EXPECT_FALSE(text.contains(QStringLiteral("_fake_fk")));
}
}  // namespace
