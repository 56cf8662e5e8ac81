// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A data grid on a real SQLite database for the widget tests: a 1500-row table "big" (key
// id, a text column with one NULL, a number, a key to "customer"), "customer" and an empty
// table, a controller, its view and binder, the scripted dialogs and message boxes, and a
// command handler that records what the keys and the menu ask for.
#include "catalog/TFk.h"
#include "catalog/TTable.h"
#include "catalog/dialect/LiveDialectTest.h"
#include "data/ColorText.h"
#include "data/DataCommands.h"
#include "data/TData.h"
#include "data/TFormat.h"
#include "data/TOptColor.h"
#include "data/widgets/TColumns.h"
#include "data/widgets/TDataGridBinder.h"
#include "data/widgets/TDataPopupMenu.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridModel.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlMarkers.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "support/RowsCounted.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

class TDataGridFixture : public TLiveDialectTest {
protected:
  void SetUp() override {
    TLiveDialectTest::SetUp();
    TOptColor::Init();
    auto scripted = std::make_unique<TScriptedDialogs>();
    dialogs = scripted.get();
    Platform().setDialogs(std::move(scripted));
    db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
    RunOrFail(*db, QStringLiteral("CREATE TABLE customer (id INTEGER PRIMARY KEY, name VARCHAR(40))"));
    RunOrFail(*db, QStringLiteral("INSERT INTO customer VALUES (1, 'one'), (2, 'two')"));
    RunOrFail(*db, QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(40), qty INTEGER, "
                                  "cust_id INTEGER REFERENCES customer(id))"));
    RunOrFail(*db, QStringLiteral("INSERT INTO big (id, name, qty, cust_id) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                  "FROM n WHERE x < 1500) SELECT x, 'name ' || x, x % 7, 1 + x % 2 FROM n"));
    RunOrFail(*db, QStringLiteral("UPDATE big SET name = NULL WHERE id = 1500"));
    RunOrFail(*db, QStringLiteral("CREATE TABLE empty_t (id INTEGER PRIMARY KEY, label VARCHAR(10))"));
    db->tables.reset();
    db->Columns.reset();
    SetDataCommandHandler([this](TData& d, TDataCommand command) {
      commandTarget = &d;
      commands.append(command);
      return true;
    });
  }
  void TearDown() override {
    SetDataCommandHandler({});
    DataPopupMenu().hide();
    view.reset();
    data.reset();
    TLiveDialectTest::TearDown();
  }

  // Binds a controller and a view to the table and loads it; the view is shown 600 × 400.
  void Open(const QString& tableName) {
    view.reset();
    data = std::make_unique<TData>(grid);
    data->SetTable(db.get(), db->GetTableByName(tableName));
    view = std::make_unique<TStringGridView>(&grid);
    binder = new TDataGridBinder(*data, *view);
    data->AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
    ASSERT_TRUE(RowsCounted(*data));
    view->resize(600, 400);
    view->show();
    QApplication::processEvents();
  }
  QImage Render() {
    QApplication::processEvents();
    const QImage image = view->grab().toImage();
    QApplication::processEvents();  // the page load the drawing asked for
    return image;
  }
  int HeaderX(int col) const {
    return view->horizontalHeader()->sectionViewportPosition(view->Model()->ModelCol(col)) + 4;
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
  TStringGrid grid;
  std::unique_ptr<TData> data;
  std::unique_ptr<TStringGridView> view;
  TDataGridBinder* binder = nullptr;
  TScriptedDialogs* dialogs = nullptr;
  QList<TDataCommand> commands;
  TData* commandTarget = nullptr;
};
