// The data grid's widget side on a real SQLite table: drawing that pulls the next page, the
// key map, header ordering, the context menu and the column chooser.
#include "data/widgets/TDataGridBinder.h"

#include "catalog/TFk.h"
#include "catalog/TTable.h"
#include "catalog/dialect/LiveDialectTest.h"
#include "data/DataCommands.h"
#include "data/TData.h"
#include "data/ColorText.h"
#include "data/TFormat.h"
#include "data/TOptColor.h"
#include "data/widgets/TColumns.h"
#include "data/widgets/TDataPopupMenu.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridModel.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlMarkers.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QToolTip>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TDataGridBinderTest : public TLiveDialectTest {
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

TEST_F(TDataGridBinderTest, DrawingTheAutoLoadRowLoadsTheNextPage) {
  Open(QStringLiteral("big"));
  ASSERT_EQ(grid.RowCount(), 1002);
  ASSERT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
  Render();  // the top of the grid: nothing more is loaded
  EXPECT_EQ(grid.RowCount(), 1002);

  view->scrollToBottom();
  Render();
  ASSERT_EQ(grid.RowCount(), 1501);
  EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("."));
  EXPECT_EQ(grid.Cell(1, 1500), QStringLiteral("1"));  // key descending: the last page ends at 1
  EXPECT_FALSE(data->NeedsNextPage(1500));
}

TEST_F(TDataGridBinderTest, CellsAreDrawnWithTheirColours) {
  Open(QStringLiteral("big"));
  // Rows r hold id 1501 - r: row 1 is id 1500 (name NULL); rows 2 and 9 both have qty 1.
  grid.SetCurrent(3, 2);
  ASSERT_EQ(grid.Cell(2, 1), nullV);
  ASSERT_EQ(grid.Cell(3, 2), grid.Cell(3, 9));
  ASSERT_NE(grid.Cell(3, 2), grid.Cell(3, 3));
  EXPECT_EQ(binder->HintAt(2, 1), QStringLiteral("NULL"));
  EXPECT_EQ(binder->HintAt(2, 2), QStringLiteral("name 1499"));
  const QImage image = Render();
  const QPoint origin = view->viewport()->mapTo(view.get(), QPoint(0, 0));
  // Pixels compare as 8-bit RGB.
  const auto fill = [&](int col, int row) {
    return QColor(image.pixel(view->CellRect(col, row).translated(origin).topLeft() + QPoint(1, 1))).rgb();
  };
  EXPECT_EQ(fill(2, 1), kNullCellColor.rgb());
  EXPECT_EQ(fill(3, 2), kSelectedCellColor.rgb());
  EXPECT_EQ(fill(2, 2), ColorToQColor(OptColorDataSelectedRow->Color).rgb());  // the selection's row
  EXPECT_EQ(fill(3, 9), ColorToQColor(OptColorDataSameValue->Color).rgb());    // same value, current column
  EXPECT_EQ(fill(3, 3), view->palette().color(QPalette::Base).rgb());
  EXPECT_EQ(fill(2, 9), view->palette().color(QPalette::Base).rgb());
}

TEST_F(TDataGridBinderTest, SearchHitsStandOnSilver) {
  Open(QStringLiteral("big"));
  data->actualQueryKey = QStringLiteral("*");
  data->actualQueryValue = QStringLiteral("%name 1499%");
  const QImage image = Render();
  const QPoint origin = view->viewport()->mapTo(view.get(), QPoint(0, 0));
  const QColor silver = ColorToQColor(clSilver);
  const auto silverPixels = [&](int col, int row) {
    const QRect rect = view->CellRect(col, row).translated(origin);
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (QColor(image.pixel(x, y)) == silver) ++count;
    return count;
  };
  // The silver stands behind the whole text; elsewhere only a stray smoothed glyph pixel may match.
  EXPECT_GT(silverPixels(2, 2), 100);  // "name 1499"
  EXPECT_LT(silverPixels(2, 3), 20);   // "name 1498"
  EXPECT_LT(silverPixels(1, 2), 20);   // 1499 in the key column does not contain the text
}

TEST_F(TDataGridBinderTest, KeysReachTheirCommands) {
  Open(QStringLiteral("big"));
  grid.SetCurrent(2, 2);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    TDataCommand command;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, TDataCommand::Edit},
      {Qt::Key_F2, Qt::NoModifier, TDataCommand::Edit},
      {Qt::Key_F8, Qt::NoModifier, TDataCommand::SetNull},
      {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, TDataCommand::SetNull},
      {Qt::Key_Delete, Qt::ControlModifier, TDataCommand::DeleteRow},
      {Qt::Key_C, Qt::ControlModifier, TDataCommand::Copy},
      {Qt::Key_G, Qt::ControlModifier, TDataCommand::GoToColumn},
      {Qt::Key_A, Qt::ControlModifier, TDataCommand::SelectAll},
      {Qt::Key_V, Qt::ControlModifier, TDataCommand::Paste},
      {Qt::Key_Insert, Qt::ControlModifier, TDataCommand::Insert},
      {Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, TDataCommand::InsertAsCopy},
      {Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, TDataCommand::Insert},
      {Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier, TDataCommand::InsertAsCopy},
      {Qt::Key_F3, Qt::NoModifier, TDataCommand::OpenWww},
      {Qt::Key_F4, Qt::NoModifier, TDataCommand::Fill},
  };
  for (const Case& c : cases) {
    commands.clear();
    QTest::keyClick(view.get(), c.key, c.modifiers);
    EXPECT_EQ(commands, QList<TDataCommand>{c.command}) << "key " << c.key << " modifiers " << c.modifiers.toInt();
  }
  EXPECT_EQ(commandTarget, data.get());

  // Several cells selected: Ctrl+Del deletes the selected rows.
  grid.SetCurrent(1, 2, TGridRect{1, 2, 2, 4});
  commands.clear();
  QTest::keyClick(view.get(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(commands, QList<TDataCommand>{TDataCommand::DeleteRows});

  // Keys outside the map and the plain digit 0 run nothing.
  commands.clear();
  QTest::keyClick(view.get(), Qt::Key_0, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_F5, Qt::ControlModifier);
  EXPECT_TRUE(commands.isEmpty());
}

TEST_F(TDataGridBinderTest, F5RefreshesAndArrowKeysSkipHiddenColumns) {
  Open(QStringLiteral("big"));
  RunOrFail(*db, QStringLiteral("DELETE FROM big WHERE id > 100"));
  QTest::keyClick(view.get(), Qt::Key_F5);
  EXPECT_EQ(data->RowsText(), QStringLiteral("100 / 100"));

  data->HideCol(1);  // grid column 2, "name"
  grid.SetCurrent(1, 1);
  QTest::keyClick(view.get(), Qt::Key_Right);
  EXPECT_EQ(grid.Col(), 3);
  QTest::keyClick(view.get(), Qt::Key_Left);
  EXPECT_EQ(grid.Col(), 1);
  data->HideCol(3);  // the last column, "cust_id"
  QTest::keyClick(view.get(), Qt::Key_End);
  EXPECT_EQ(grid.Col(), 3);
  // A hidden column cannot hold the current cell.
  grid.SetCurrent(2, 1);
  QApplication::processEvents();
  EXPECT_EQ(grid.Col(), 3);
}

TEST_F(TDataGridBinderTest, HeaderClicksToggleTheOrderAndBlockTheDoubleClickEditor) {
  Open(QStringLiteral("big"));
  QHeaderView* header = view->horizontalHeader();
  const QPoint pos(HeaderX(3), header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pos);
  EXPECT_EQ(data->GetOrderBy(), QStringLiteral("`qty` ASC"));
  EXPECT_FALSE(data->FDoubleClickAllowed);
  EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("0"));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pos);
  EXPECT_EQ(data->GetOrderBy(), QStringLiteral("`qty` DESC"));
  EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("6"));
  EXPECT_EQ(db->GetTableByName(QStringLiteral("big"))->getDefaultOrderBy(), QStringLiteral("ORDER BY `qty` DESC"));

  // The double click that follows a header click does not edit; the next one does.
  const QRect cell = view->CellRect(2, 2);
  emit view->cellDoubleClicked(2, 2);
  EXPECT_TRUE(commands.isEmpty());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(commands, QList<TDataCommand>{TDataCommand::Edit});
}

TEST_F(TDataGridBinderTest, StatusLineFollowsClicks) {
  Open(QStringLiteral("big"));
  QStringList shown;
  binder->SetStatusSink([&shown](const QString& text) { shown.append(text); });
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(3, 2).center());
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Column qty - "))) << shown.last().toStdString();
  grid.SetCurrent(3, 1, TGridRect{3, 1, 3, 3});
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->CellRect(3, 3).center());
  EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Averrage: "))) << shown.last().toStdString();
}

TEST_F(TDataGridBinderTest, RightClickSelectsTheCellUnderTheMouse) {
  Open(QStringLiteral("big"));
  grid.SetCurrent(1, 1);
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->CellRect(3, 4).center());
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.CurrentRow(), 4);
  // Inside a selection of several cells the selection stays.
  grid.SetCurrent(1, 2, TGridRect{1, 2, 3, 5});
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->CellRect(2, 3).center());
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 3, 5}));
}

TEST_F(TDataGridBinderTest, ContextMenuShowsWhatTheCellAllows) {
  Open(QStringLiteral("big"));
  TDataPopupMenu& menu = DataPopupMenu();
  const QStringList captions = [&menu] {
    QStringList list;
    for (QAction* action : menu.actions())
      if (!action->isSeparator()) list.append(action->text());
    return list;
  }();
  EXPECT_EQ(captions.mid(0, 12),
            (QStringList{"Edit (F2)", "Set null (F8)", "Copy value (Ctrl + C)", "Open a web page (F3)", "Go to column (Ctrl + G)",
                         "Delete record (Ctrl + Del)", "Delete records (Ctrl + Del)", "Insert record (Ctrl + Ins)",
                         "Insert record base on actual record (Ctrl + Shift + Ins)", "Columns", "Conditional formatting",
                         "Aggregate functions"}));

  struct Case {
    const char* name;
    TGridRect selection;
    QString cellText;
    bool editEnabled;
    bool deleteVisible;
    bool deleteRowsVisible;
    bool wwwVisible;
  };
  const Case cases[] = {
      {"one cell", {2, 2, 2, 2}, "plain", true, true, false, false},
      {"several cells", {2, 2, 3, 4}, "plain", false, false, true, false},
      {"a web address", {2, 2, 2, 2}, "HTTPS://example.org", true, true, false, true},
      {"www.", {2, 2, 2, 2}, "www.example.org", true, true, false, true},
      {"not quite", {2, 2, 2, 2}, "ww.example.org", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.SetCell(2, 2, c.cellText);
    grid.SetCurrent(2, 2, c.selection);
    menu.Prepare(*data);
    EXPECT_EQ(menu.MenuItemEdit->isEnabled(), c.editEnabled);
    EXPECT_EQ(menu.MenuItemCopy->isEnabled(), c.editEnabled);
    EXPECT_EQ(menu.MenuItemDelete->isVisible(), c.deleteVisible);
    EXPECT_EQ(menu.MenuItemDeleteRows->isVisible(), c.deleteRowsVisible);
    EXPECT_EQ(menu.MenuItemWww->isVisible(), c.wwwVisible);
  }

  // The menu's commands act on the controller it popped up for.
  commands.clear();
  menu.MenuItemNull->trigger();
  menu.MenuItemInsertAsCopy->trigger();
  EXPECT_EQ(commands, (QList<TDataCommand>{TDataCommand::SetNull, TDataCommand::InsertAsCopy}));
  EXPECT_EQ(commandTarget, data.get());

  // The placeholder row of an empty table is not editable.
  Open(QStringLiteral("empty_t"));
  grid.SetCurrent(1, 1);
  menu.Prepare(*data);
  EXPECT_FALSE(menu.MenuItemEdit->isEnabled());
  EXPECT_FALSE(menu.MenuItemDelete->isVisible());
  EXPECT_FALSE(menu.MenuItemDeleteRows->isVisible());
}

TEST_F(TDataGridBinderTest, AggregatesShowTheStatementAndTheValue) {
  Open(QStringLiteral("big"));
  TDataPopupMenu& menu = DataPopupMenu();
  grid.SetCurrent(3, 2);
  menu.Prepare(*data);
  const QList<QAction*> items = menu.MenuItemAggregate->actions();
  ASSERT_EQ(items.size(), 6);
  QStringList captions;
  for (QAction* action : items) captions.append(action->text());
  EXPECT_EQ(captions, (QStringList{"sum(qty): sum of all the values", "avg(qty): average of column", "count(*): number of rows",
                                   "count(distinct qty): count of unique nonnull values", "max(qty): the highest (maximum) of column",
                                   "min(qty): the lowest (minimum) of column"}));
  EXPECT_EQ(menu.MenuItemAggregateFnc, items.last());

  boxes->queueAnswer(mrOk);
  items.at(0)->trigger();
  ASSERT_EQ(boxes->shown.size(), 1);
  const QString base = data->GetQueryWithoutOrderBy();
  ASSERT_TRUE(base.startsWith(QStringLiteral("SELECT * FROM `big`"))) << base.toStdString();
  const QString expected = FirstColumn(*db, QStringLiteral("SELECT sum(qty) FROM big"));
  EXPECT_EQ(boxes->shown.last().text,
            QString(base).replace(QStringLiteral("SELECT * FROM"), QStringLiteral("SELECT sum(`qty`) FROM")) + QStringLiteral("\n\n") + expected);

  // Another column: the captions follow it.
  grid.SetCurrent(2, 2);
  menu.Prepare(*data);
  EXPECT_EQ(items.at(3)->text(), QStringLiteral("count(distinct name): count of unique nonnull values"));
  boxes->queueAnswer(mrOk);
  items.at(3)->trigger();
  EXPECT_EQ(boxes->shown.last().text, QString(base).replace(QStringLiteral("SELECT * FROM"), QStringLiteral("SELECT count(distinct `name`) FROM")) +
                                          QStringLiteral("\n\n1499"));
}

TEST_F(TDataGridBinderTest, ForeignKeyItemsSelectTheKeyInTheList) {
  Open(QStringLiteral("big"));
  TDataPopupMenu& menu = DataPopupMenu();
  grid.SetCurrent(4, 2);
  menu.Prepare(*data);
  EXPECT_TRUE(menu.MenuItemFkList.isEmpty());  // no key list bound: no key items

  // SQLite tables get their keys from the catalog's virtual keys.
  const QString constraint = QStringLiteral("fk_big_customer");
  TFkList* incoming = db->GetFks(QStringLiteral("customer"));
  ASSERT_NE(incoming, nullptr);
  auto key = std::make_unique<TFk>();
  key->table = QStringLiteral("big");
  key->constraint = constraint;
  key->referencedTable = QStringLiteral("customer");
  key->AddRef(QStringLiteral("cust_id"), QStringLiteral("id"));
  incoming->push_back(std::move(key));

  QComboBox keys;
  QStringList items{QStringLiteral(":other (fk_other)")};
  db->AssigneFkFromToComboBox(QStringLiteral("big"), items);
  keys.addItems(items);
  ASSERT_EQ(keys.count(), 2);
  binder->SetFkComboBox(&keys);
  QSignalSpy activated(&keys, &QComboBox::activated);
  menu.Prepare(*data);
  ASSERT_EQ(menu.MenuItemFkList.size(), 1);
  EXPECT_EQ(menu.MenuItemFkList.first()->text(), QStringLiteral(": customer (") + constraint + QLatin1Char(')'));
  // A highlighted table's item stands on the favourites colour.
  const auto itemPixel = [&menu] {
    QAction* item = menu.MenuItemFkList.first();
    const QRect rect = menu.actionGeometry(item);
    return QColor(menu.grab().toImage().pixel(rect.left() + 3, rect.center().y()));
  };
  EXPECT_NE(itemPixel(), CL_FAVORITES);
  db->GetTableByName(QStringLiteral("customer"))->highlighting = true;
  menu.Prepare(*data);
  EXPECT_EQ(itemPixel(), CL_FAVORITES);
  menu.MenuItemFkList.first()->trigger();
  EXPECT_EQ(keys.currentIndex(), 1);
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.first().first().toInt(), 1);

  // A column without keys gets none; the items of the last popup are removed.
  grid.SetCurrent(2, 2);
  menu.Prepare(*data);
  EXPECT_TRUE(menu.MenuItemFkList.isEmpty());

  // The referenced table lists the key that points at its column.
  Open(QStringLiteral("customer"));
  binder->SetFkComboBox(&keys);
  grid.SetCurrent(1, 1);
  menu.Prepare(*data);
  ASSERT_EQ(menu.MenuItemFkList.size(), 1);
  EXPECT_EQ(menu.MenuItemFkList.first()->text(), QStringLiteral(": big (") + constraint + QLatin1Char(')'));
}

TEST_F(TDataGridBinderTest, ColumnChooserHidesColumnsAndWritesTheHistory) {
  Open(QStringLiteral("big"));
  QAbstractButton* corner = view->findChild<QAbstractButton*>(QStringLiteral("dataGridColumns"));
  ASSERT_NE(corner, nullptr);
  const auto cornerPixel = [&] { return QColor(corner->grab().toImage().pixel(2, 2)); };
  EXPECT_NE(cornerPixel(), kColumnSetCornerColor);

  dialogs->handlers.emplace_back([](QObject* object) {
    auto* chooser = qobject_cast<TColumns*>(object);
    EXPECT_NE(chooser, nullptr);
    if (chooser == nullptr) return 0;
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Columns"));
    EXPECT_EQ(chooser->Checked(), (QList<bool>{true, true, true, true}));
    chooser->clbox->item(1)->setCheckState(Qt::Unchecked);  // "name"
    chooser->btnOk->click();
    return chooser->result();
  });
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_EQ(dialogs->handlers.size(), 0u);
  EXPECT_EQ(grid.ColWidth(2), -1);
  EXPECT_GT(grid.ColWidth(3), 0);
  EXPECT_EQ(data->ColumnHistory().value(0), QStringLiteral("`id`,`qty`,`cust_id`"));
  EXPECT_TRUE(data->ColumnSetApplied());
  EXPECT_EQ(cornerPixel(), kColumnSetCornerColor);

  // The history comes back in the chooser; choosing its entry checks those columns; all
  // checked again puts the "all columns" entry first.
  dialogs->handlers.emplace_back([](QObject* object) {
    auto* chooser = qobject_cast<TColumns*>(object);
    if (chooser == nullptr) return 0;
    EXPECT_EQ(chooser->Checked(), (QList<bool>{true, false, true, true}));
    EXPECT_EQ(chooser->ColumnsHistory->count(), 1);
    chooser->CheckBox1->setChecked(false);
    EXPECT_EQ(chooser->Checked(), (QList<bool>{false, false, false, false}));
    EXPECT_FALSE(chooser->btnOk->isEnabled());  // nothing to show
    chooser->ApplyHistoryEntry(chooser->ColumnsHistory->itemText(0));
    EXPECT_EQ(chooser->Checked(), (QList<bool>{true, false, true, true}));
    chooser->CheckBox1->setChecked(true);
    chooser->btnOk->click();
    return chooser->result();
  });
  DataPopupMenu().Prepare(*data);
  DataPopupMenu().MenuItemColumns->trigger();
  EXPECT_GT(grid.ColWidth(2), 0);
  EXPECT_EQ(data->ColumnHistory(), (QStringList{QString(), QStringLiteral("`id`,`qty`,`cust_id`")}));
  EXPECT_FALSE(data->ColumnSetApplied());
  EXPECT_NE(cornerPixel(), kColumnSetCornerColor);

  // Cancel changes nothing.
  dialogs->handlers.emplace_back([](QObject* object) {
    auto* chooser = qobject_cast<TColumns*>(object);
    if (chooser == nullptr) return 0;
    chooser->clbox->item(0)->setCheckState(Qt::Unchecked);
    chooser->btnCancel->click();
    return chooser->result();
  });
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_GT(grid.ColWidth(1), 0);
  EXPECT_EQ(data->ColumnHistory().size(), 2);
}

TEST_F(TDataGridBinderTest, HintsShowTheCellTextOrNull) {
  Open(QStringLiteral("big"));
  const auto hintAt = [this](int col, int row) {
    const QPoint pos = view->CellRect(col, row).center();
    QHelpEvent help(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::text();
  };
  EXPECT_EQ(hintAt(2, 1), QStringLiteral("NULL"));
  EXPECT_EQ(hintAt(2, 3), QStringLiteral("name 1498"));
  QToolTip::hideText();
}

TEST_F(TDataGridBinderTest, ContextMenuRequestPreparesTheSharedMenuForThisGrid) {
  Open(QStringLiteral("big"));
  grid.SetCurrent(3, 2);
  const QPoint pos = view->CellRect(3, 2).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
  QApplication::sendEvent(view->viewport(), &event);
  TDataPopupMenu& menu = DataPopupMenu();
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.Current(), data.get());
  EXPECT_EQ(menu.MenuItemAggregate->actions().value(0)->text(), QStringLiteral("sum(qty): sum of all the values"));
  menu.hide();
}

TEST_F(TDataGridBinderTest, RowMarkersTakeTheColourOfTheFirstRuleThatHolds) {
  Open(QStringLiteral("big"));
  TTable* table = data->table;
  ASSERT_NE(table, nullptr);
  table->formatList.push_back(std::make_unique<TFormat>(clRed, QStringLiteral("qty"), QStringLiteral("="), QStringLiteral("3")));
  // Rows 1, 2, 3 hold ids 1500, 1499, 1498: qty 2, 1, 0; id 1495 (row 6) has qty 4, id 1494 (row 7) qty 3.
  ASSERT_EQ(grid.Cell(3, 7), QStringLiteral("3"));
  const QImage image = Render();
  const QHeaderView* rows = view->verticalHeader();
  const auto markerPixel = [&](int row) {
    const QPoint inHeader(rows->width() / 2, rows->sectionViewportPosition(view->Model()->ModelRow(row)) + 3);
    return QColor(image.pixel(rows->viewport()->mapTo(view.get(), inHeader)));
  };
  EXPECT_EQ(markerPixel(7), ColorToQColor(clRed));
  EXPECT_NE(markerPixel(6), ColorToQColor(clRed));
}

TEST_F(TDataGridBinderTest, WidgetsAroundTheGridFollowTheController) {
  Open(QStringLiteral("big"));
  QLabel rowsLabel;
  QLabel nameLabel;
  QComboBox history;
  QPushButton undo;
  QStringList status;
  binder->SetRowsLabel(&rowsLabel);
  binder->SetNameLabel(&nameLabel);
  binder->SetHistoryComboBox(&history);
  binder->SetUndoButton(&undo);
  binder->SetStatusSink([&status](const QString& text) { status.append(text); });
  EXPECT_EQ(rowsLabel.text(), QStringLiteral("1 500 / 1 500"));
  EXPECT_EQ(nameLabel.text(), QStringLiteral("big"));
  EXPECT_TRUE(undo.isHidden());

  QString filter = QStringLiteral("id <= 20");
  data->RunFilter(filter, QString(), false);
  EXPECT_EQ(rowsLabel.text(), QStringLiteral("20 / 1 500"));
  ASSERT_GE(history.count(), 1);
  EXPECT_TRUE(history.itemText(0).startsWith(QStringLiteral("id <= 20")));
  EXPECT_EQ(history.currentIndex(), 0);
  data->SetUndoVisible(true);
  EXPECT_FALSE(undo.isHidden());
  data->UpdateStatus();
  EXPECT_FALSE(status.isEmpty());
}

TEST_F(TDataGridBinderTest, APageThatFailsIsReportedOnceNotOnEveryPaint) {
  Open(QStringLiteral("big"));
  RunOrFail(*db, QStringLiteral("DROP TABLE big"));
  view->scrollToBottom();
  Render();
  Render();
  Render();
  EXPECT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
}

TEST_F(TDataGridBinderTest, AControllerThatGoesAwayLeavesTheViewAlone) {
  Open(QStringLiteral("big"));
  QPointer<TDataGridBinder> guard(binder);
  data.reset();
  EXPECT_FALSE(view->DrawCellHook());
  QTest::keyClick(view.get(), Qt::Key_F2);
  Render();
  EXPECT_TRUE(commands.isEmpty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

}  // namespace
