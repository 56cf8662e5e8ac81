// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting a table loads its rows once: its count and its first page each run one time,
// whichever way the table was chosen.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/demo/DemoDatabase.h"
#include "foundation/files/Files.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/log/TLog.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "ui/main/TTablesPage.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TMainTableLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    Platform().setDialogs(std::make_unique<TScriptedDialogs>());
    Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
    Log().Reset();
  }

  // A demo shop registered by an earlier run: the window starts with it in its list.
  QString RegisterShop() {
    const QString path = QDir(AppDataPath()).filePath(QStringLiteral("shop.db"));
    QString error;
    EXPECT_TRUE(CreateDemoDatabase(path, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
    TMain earlier;
    return RegisterDemoConnection(earlier.ConnectionList(), path)->id;
  }

  // The statements of the log that load a table's rows, as "count `table`" and
  // "page `table`"; the log starts again.
  static QStringList TakeDataLoads() {
    static const QRegularExpression count(QStringLiteral("^SELECT count\\(\\*\\) FROM \\(SELECT \\* FROM (`[^`]+`)"));
    static const QRegularExpression page(QStringLiteral("^SELECT \\* FROM (`[^`]+`)"));
    QStringList loads;
    for (int r = 0; r < Log().RowCount(); ++r) {
      const QString text = Log().Cell(1, r);
      if (const auto match = count.match(text); match.hasMatch()) loads << QStringLiteral("count ") + match.captured(1);
      if (const auto match = page.match(text); match.hasMatch()) loads << QStringLiteral("page ") + match.captured(1);
    }
    Log().Reset();
    return loads;
  }

  // The shop's tables fit in one page: the page is their count, and nothing counts them again.
  static QStringList LoadedOnce(const QString& table) { return {QStringLiteral("page `") + table + QLatin1Char('`')}; }
};

TEST_F(TMainTableLoadTest, TheCommandLinesTableIsTheOnlyOneLoadedAndOnlyOnce) {
  const QString id = RegisterShop();
  // "orders" is not the shop's first table; "_fake_fk" is the one the selection starts on.
  for (const QString& table : {QStringLiteral("orders"), QStringLiteral("_fake_fk")}) {
    TMain main;
    main.show();
    Log().Reset();
    ASSERT_TRUE(main.FormShow({QStringLiteral("kestrel"), QStringLiteral("path=") + id + QLatin1Char(':') + table}));
    EXPECT_EQ(main.TablesPage()->CurrentName(), table);
    EXPECT_EQ(TakeDataLoads(), LoadedOnce(table)) << table.toStdString();
  }
}

TEST_F(TMainTableLoadTest, AClickTheKeyboardAndTheHistoryLoadTheirTableOnce) {
  const QString id = RegisterShop();
  TMain main;
  main.show();
  ASSERT_TRUE(main.FormShow({QStringLiteral("kestrel"), QStringLiteral("path=") + id + QStringLiteral(":orders")}));
  TStringGridView* view = main.TablesPage()->GridView();
  Log().Reset();

  // A click on "products".
  const QRect cell = view->CellRect(1, main.TablesPage()->RowOfName(QStringLiteral("products")));
  ASSERT_FALSE(cell.isEmpty());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(main.TablesPage()->CurrentName(), QStringLiteral("products"));
  EXPECT_EQ(TakeDataLoads(), LoadedOnce(QStringLiteral("products")));

  // The key to the row above: "orders".
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(main.TablesPage()->CurrentName(), QStringLiteral("orders"));
  EXPECT_EQ(TakeDataLoads(), LoadedOnce(QStringLiteral("orders")));

  // Back through the history: "products"; going to the table shown loads nothing.
  main.GoBack();
  EXPECT_EQ(main.TablesPage()->CurrentName(), QStringLiteral("products"));
  EXPECT_EQ(TakeDataLoads(), LoadedOnce(QStringLiteral("products")));
  main.SelectTable(QStringLiteral("products"));
  EXPECT_EQ(TakeDataLoads(), QStringList());
}
} // namespace
