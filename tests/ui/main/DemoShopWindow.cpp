// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/DemoShopWindow.h"

#include "catalog/demo/DemoDatabase.h"
#include "foundation/files/Files.h"
#include "foundation/grid/TStringGrid.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "query/TrunSql.h"
#include "catalog/connlist/TConnectionList.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TTablesPage.h"

#include <QTabWidget>

#include <QDir>

// Install puts scripted seams into Platform() and keeps raw pointers to the boxes, clipboard and
// process. The question hook records each message in questions and returns the statement
// unchanged, so every run-dialog question is confirmed as shown.
void TSchemaTestSeams::Install() {
  Platform().setDialogs(std::make_unique<TScriptedDialogs>());
  auto b = std::make_unique<TScriptedMessageBoxes>();
  boxes = b.get();
  Platform().setMessageBoxes(std::move(b));
  auto c = std::make_unique<TScriptedClipboard>();
  clipboard = c.get();
  Platform().setClipboard(std::move(c));
  auto p = std::make_unique<TScriptedProcess>();
  process = p.get();
  Platform().setProcess(std::move(p));
  TrunSql::SetQuestion([this](const QString& message, const QString& statement) -> std::optional<QString> {
    questions << message;
    return statement;
  });
}

// The record is renamed before AddConnection takes ownership. The returned pointer belongs to the
// connection list.
TDb* OpenServerShop(TMain& main, std::unique_ptr<TDb> record) {
  record->name = QStringLiteral("Server shop");
  TDb* db = main.ConnectionList().AddConnection(std::move(record));
  main.DatabasesGridClick();
  return db;
}

void SelectRoutineRow(TMain& main, const QString& listName) {
  main.MainPages()->setCurrentWidget(main.FunctionsPage());
  TStringGrid& grid = main.FunctionsPage()->Grid();
  // Row 0 is skipped as the header, and column 1 holds the names. If several rows match, the last
  // one stays current.
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.Cell(1, r) == listName) grid.SetCurrent(1, r);
}

// Only the question hook is cleared; the scripted seams stay installed on Platform().
void TSchemaTestSeams::Remove() { TrunSql::SetQuestion(nullptr); }

void TDemoShopWindowTest::SetUp() {
  Install();
  path = QDir(AppDataPath()).filePath(QStringLiteral("shop.db"));
  QString error;
  // A failure stops SetUp and prints the creation error.
  ASSERT_TRUE(CreateDemoDatabase(path, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
  Open();
}

void TDemoShopWindowTest::TearDown() { Remove(); }

// Open replaces any earlier window, destroying it. The connection is found again through the
// shop's file path.
void TDemoShopWindowTest::Open() {
  main = std::make_unique<TMain>();
  db = RegisterDemoConnection(main->ConnectionList(), path);
  main->DatabasesGridClick();
}

TTablesPage* TDemoShopWindowTest::Page() const { return main->TablesPage(); }

QStringList TDemoShopWindowTest::Shown() const {
  QStringList names;
  const TStringGrid& grid = Page()->Grid();
  // Row 0 (the header) and hidden rows are left out.
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.RowVisible(r)) names << grid.Cell(1, r);
  return names;
}
