// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/ConnectionGridRow.h"
#include "catalog/connlist/NewConnectionRecord.h"
#include "catalog/connlist/SelectedDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/demo/DemoDatabase.h"
#include "catalog/selection/KeepAlive.h"
#include "catalog/selection/MainTitle.h"
#include "data/TOptColor.h"
#include "foundation/config/ConfStores.h"
#include "foundation/files/Files.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "ui/dialogs/Tnewdb.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QUrl>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Grid column holding the table or view name. Row 0 is the header, so the loops start at row 1.
constexpr int kNameCol = 1;

// A file of the given bytes in the application-data folder; its path.
QString WriteAppDataFile(const QString& name, const QByteArray& text) {
  // The folder is not created here, so it must already exist. The QFile is closed by its
  // destructor on return, so the bytes are on disk before the caller uses the path.
  const QString file = QDir(AppDataPath()).filePath(name);
  QFile f(file);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  return file;
}

class TMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each scripted service goes to Platform, which owns it. The raw pointers are kept so cases
    // can queue answers and read what was shown.
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs = d.get();
    Platform().setDialogs(std::move(d));
    auto b = std::make_unique<TScriptedMessageBoxes>();
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
    auto c = std::make_unique<TScriptedClipboard>();
    clipboard = c.get();
    Platform().setClipboard(std::move(c));
    // Log checks then see only this case's statements.
    Log().Reset();
  }

  // A small demo shop in the test's own folder.
  QString MakeShop(const QString& fileName) {
    const QString path = QDir(AppDataPath()).filePath(fileName);
    QString error;
    EXPECT_TRUE(CreateDemoDatabase(path, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
    return path;
  }

  // A window on one registered demo shop, selected.
  TDb* OpenShop() {
    // The grid click makes the window load the selected connection, as a user's click would.
    main = std::make_unique<TMain>();
    TDb* db = RegisterDemoConnection(main->ConnectionList(), MakeShop(QStringLiteral("shop.db")));
    main->DatabasesGridClick();
    return db;
  }

  // The demo shop's tables and view in catalog order, the virtual-key tables first.
  static QStringList ShopTables() {
    // Seven names, matching the "7 tables / views" status text. The view order_totals comes last.
    return {QStringLiteral("_fake_fk"), QStringLiteral("_fake_fk_ref"), QStringLiteral("customers"), QStringLiteral("order_items"),
            QStringLiteral("orders"), QStringLiteral("products"), QStringLiteral("order_totals")};
  }
  // Every row is read, hidden or not; the table search case at the end reads only visible rows.
  QStringList TableNames() const {
    QStringList names;
    const TStringGrid& grid = main->TablesPage()->Grid();
    for (int r = 1; r < grid.RowCount(); ++r) names << grid.Cell(kNameCol, r);
    return names;
  }
  QString CurrentTable() const { return main->TablesPage()->CurrentName(); }
  TTablePages* Pages() const { return main->TablesPage()->Pages(); }
  // The data page's back button sits on a tool bar: its action tells whether it shows.
  bool BackShown() const {
    QToolButton* back = main->DataPage()->tbBack();
    auto* bar = qobject_cast<QToolBar*>(back->parentWidget());
    if (!bar) return !back->isHidden();
    for (QAction* action : bar->actions()) {
      if (bar->widgetForAction(action) == back) return action->isVisible();
    }
    return false;
  }

  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
  TScriptedClipboard* clipboard = nullptr;
  std::unique_ptr<TMain> main;
};

TEST_F(TMainTest, WithoutConnectionsTheNewConnectionDialogOpensAndCancellingEndsTheProgram) {
  main = std::make_unique<TMain>();
  EXPECT_EQ(SelectedDbSource(), &main->ConnectionList());
  dialogs->handlers.emplace_back([](QObject*) { return int(QDialog::Rejected); });
  // Cancelling the first-run dialog makes FormShow return false and registers nothing.
  EXPECT_FALSE(main->FormShow());
  EXPECT_EQ(dialogs->dialogsShown, QStringList({QStringLiteral("newdb")}));
  EXPECT_EQ(main->ConnectionList().Registry().Count(), 0);
  // Five colours exist right after construction, without any showing.
  EXPECT_EQ(listOptColor.size(), 5u);  // the colours were set up on creation
}

TEST_F(TMainTest, AConnectionMadeAtTheFirstShowingIsSelected) {
  const QString path = MakeShop(QStringLiteral("first.db"));
  main = std::make_unique<TMain>();
  // The newdb handler queues the editDb handler before calling EditDb, because EditDb opens that
  // dialog while this handler is still running. The inner handler saves, and each handler returns
  // its dialog's own result.
  dialogs->handlers.emplace_back([this, path](QObject* dialog) {
    auto* newdb = qobject_cast<Tnewdb*>(dialog);
    dialogs->handlers.emplace_back([](QObject* editor) {
      editor->findChild<QAbstractButton*>(QStringLiteral("btnSave"))->click();
      return qobject_cast<QDialog*>(editor)->result();
    });
    newdb->EditDb(NewConnectionRecord(TNewConnectionKind::Sqlite, path));
    return newdb->result();
  });
  EXPECT_TRUE(main->FormShow());
  EXPECT_EQ(dialogs->dialogsShown, QStringList({QStringLiteral("newdb"), QStringLiteral("editDb")}));
  ASSERT_NE(main->GetSelectedDb(), nullptr);
  EXPECT_EQ(main->GetSelectedDb()->database, path);
  EXPECT_EQ(TableNames(), ShopTables());
  // A second FormShow returns true without opening any dialog.
  EXPECT_TRUE(main->FormShow());  // runs once
  EXPECT_EQ(dialogs->dialogsShown.size(), 2);
}

TEST_F(TMainTest, SelectingTheShopListsItsTablesAndATableFillsItsPages) {
  TDb* db = OpenShop();
  EXPECT_FALSE(main->MainPages()->isHidden());
  EXPECT_EQ(TableNames(), ShopTables());
  // Seven entries: six tables plus the view.
  EXPECT_EQ(main->Status()->Panel(0), QStringLiteral("7 tables / views"));
  EXPECT_TRUE(main->KeepAlive().Running());

  main->SelectTable(QStringLiteral("order_items"));
  ASSERT_NE(main->GetSelectedTable(), nullptr);
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("order_items"));
  EXPECT_FALSE(Pages()->isHidden());
  EXPECT_EQ(Pages()->ColumnsGrid().Cell(1, 1), QStringLiteral("id"));
  EXPECT_EQ(Pages()->ColumnsGrid().Cell(1, 5), QStringLiteral("unit_price"));
  // Three indexes: the key and two indexes.
  EXPECT_EQ(Pages()->tabText(Pages()->indexOf(Pages()->IndexesPage())), QStringLiteral("Indexes (3)"));  // the key and two indexes
  EXPECT_TRUE(Pages()->PageVisible(Pages()->IndexesPage()));
  EXPECT_EQ(main->windowTitle(), db->name + QStringLiteral(" - order_items - ") + BaseTitle());
  // The shop's relations are followed from the data page: the items' order and product, by
  // the file's own keys (the virtual keys that repeat them are not listed twice).
  QStringList relations;
  // One entry per real foreign key. The virtual keys that duplicate them are not added again.
  for (int i = 0; i < main->DataPage()->cbbFks()->count(); ++i) relations << main->DataPage()->cbbFks()->itemText(i);
  EXPECT_EQ(relations, QStringList({QStringLiteral(":order_id (FK_order_items_1)"), QStringLiteral(":product_id (FK_order_items_2)")}));

  main->SelectTable(QStringLiteral("order_totals"));  // a view has no indexes page
  EXPECT_FALSE(Pages()->PageVisible(Pages()->IndexesPage()));
  // An unknown name leaves the selection and pages untouched.
  main->SelectTable(QStringLiteral("no_such_table"));  // nothing happens
  EXPECT_EQ(CurrentTable(), QStringLiteral("order_totals"));
}

TEST_F(TMainTest, TheDataPageLoadsTheTableAndTheQueryTabsTakeTheDatabase) {
  OpenShop();
  EXPECT_EQ(main->QueryTabs()->Numbers().size(), 1);  // "Query 1" for the new database
  EXPECT_TRUE(main->NewQueryAction()->isVisible());
  main->SelectTable(QStringLiteral("orders"));
  TStringGrid& data = main->DataPage()->DataGrid();
  QStringList header;
  for (int c = 1; c < data.ColCount(); ++c) header << data.Cell(c, 0);
  EXPECT_EQ(header, QStringList({QStringLiteral("id"), QStringLiteral("customer_id"), QStringLiteral("order_date"),
                                 QStringLiteral("status"), QStringLiteral("note")}));
  // The header row plus the shop's 40 orders.
  EXPECT_EQ(data.RowCount(), 41);  // the header and the shop's 40 orders
  EXPECT_TRUE(Pages()->PageVisible(Pages()->DataPage()));
  EXPECT_EQ(main->DataPage()->Table(), main->GetSelectedTable());
}

TEST_F(TMainTest, TheDataStepRunsThroughItsHookAndDecidesTheDataPage) {
  OpenShop();
  QStringList loaded;
  bool gridShown = false;
  // The hook is called once per selection, and its return value decides whether the data page is
  // shown.
  main->Hooks().tableSelected = [&](TDb&, TTable& table) {
    loaded << table.Name;
    return gridShown;
  };
  main->SelectTable(QStringLiteral("products"));
  EXPECT_EQ(loaded, QStringList({QStringLiteral("products")}));
  EXPECT_FALSE(Pages()->PageVisible(Pages()->DataPage()));
  gridShown = true;
  main->SelectTable(QStringLiteral("orders"));
  EXPECT_TRUE(Pages()->PageVisible(Pages()->DataPage()));
}

TEST_F(TMainTest, TheHistoryGoesBackAndATableIsKeptByNameAcrossADatabaseSwitch) {
  OpenShop();
  TDb* second = RegisterDemoConnection(main->ConnectionList(), MakeShop(QStringLiteral("second.db")));
  // Registering selected the second shop; go back to the first.
  main->ConnectionList().SelectRow(1);
  for (const char* name : {"customers", "orders", "products"}) main->SelectTable(QString::fromLatin1(name));
  EXPECT_TRUE(BackShown());
  main->GoBack();
  EXPECT_EQ(CurrentTable(), QStringLiteral("orders"));
  // The first table shown when the shop opened comes first.
  EXPECT_EQ(main->HistoryTables().Names(),
            QStringList({QStringLiteral("_fake_fk"), QStringLiteral("customers"), QStringLiteral("orders")}));
  // Each GoBack steps one entry toward the table shown when the shop opened. Reaching it hides the
  // back button.
  main->GoBack();
  EXPECT_EQ(CurrentTable(), QStringLiteral("customers"));
  EXPECT_TRUE(BackShown());
  main->GoBack();
  EXPECT_EQ(CurrentTable(), QStringLiteral("_fake_fk"));
  EXPECT_FALSE(BackShown());

  main->SelectTable(QStringLiteral("order_items"));
  // The second shop has the same tables, so switching keeps order_items by name and restarts the
  // history with it alone.
  main->ConnectionList().SelectRow(main->ConnectionList().RowOfId(second->id));
  EXPECT_EQ(main->GetSelectedDb(), second);
  EXPECT_EQ(CurrentTable(), QStringLiteral("order_items"));
  EXPECT_EQ(main->HistoryTables().Names(), QStringList({QStringLiteral("order_items")}));  // cleared, then this one
}

TEST_F(TMainTest, AnInactiveConnectionHidesThePagesAndSaysSo) {
  TDb* db = OpenShop();
  // Turning the connection off in the grid, then clicking, is how a user deactivates it.
  main->ConnectionList().SetEditText(kColOn, db->row, QStringLiteral("0"));
  main->DatabasesGridClick();
  EXPECT_EQ(main->Status()->Panel(1), QStringLiteral("Database is not active. Click to ON."));
  EXPECT_FALSE(main->NewQueryAction()->isVisible());
  EXPECT_TRUE(main->MainPages()->isHidden());
  EXPECT_FALSE(main->KeepAlive().Running());
  EXPECT_FALSE(main->KeepAlive().Ping());  // nothing to keep alive
  EXPECT_EQ(main->GetSelectedTable(), nullptr);
  EXPECT_EQ(main->windowTitle(), db->name + QStringLiteral(" - ") + BaseTitle());
}

TEST_F(TMainTest, TheCommandLineGoesToAConnectionsTable) {
  TDb* shop = OpenShop();
  TDb* other = RegisterDemoConnection(main->ConnectionList(), MakeShop(QStringLiteral("other.db")));
  ASSERT_EQ(main->GetSelectedDb(), other);
  // "path=" is followed by the connection id, a colon and a table name. It selects that connection
  // and table.
  main->HandleArguments({QStringLiteral("kestrel"), QStringLiteral("path=") + shop->id + QStringLiteral(":products")});
  EXPECT_EQ(main->GetSelectedDb(), shop);
  EXPECT_EQ(CurrentTable(), QStringLiteral("products"));
  // Ignored forms: no table, no "path=" prefix, and an id that matches no connection. Each leaves
  // the selection as it was.
  for (const QString& ignored : {QStringLiteral("path=") + other->id, other->id + QStringLiteral(":orders"),
                                 QStringLiteral("path={nobody}:orders")}) {
    main->HandleArguments({QStringLiteral("kestrel"), ignored});
    EXPECT_EQ(main->GetSelectedDb(), shop) << ignored.toStdString();
    EXPECT_EQ(CurrentTable(), QStringLiteral("products"));
  }
}

TEST_F(TMainTest, GoingToATableWithAQueryRunsItsFilterOnlyWhenItDiffers) {
  OpenShop();
  QString editor;
  QStringList executed;
  // `dataFilter` reports the editor's current filter, and `applyDataFilter` both sets it and
  // records the run.
  main->Hooks().dataFilter = [&editor] { return editor; };
  main->Hooks().applyDataFilter = [&](const QString& filter) {
    editor = filter;
    executed << filter;
  };
  // The filter is the query text after WHERE, or from ORDER BY when there is no WHERE. The first
  // call runs "id=1 ORDER BY order_date". The second, with a lowercase "where", yields the same
  // filter and runs nothing. The third differs and runs. The plain selection yields an empty
  // filter, which differs and clears the editor.
  main->SelectTable(QStringLiteral("orders"), QStringLiteral("SELECT * FROM orders WHERE id=1 ORDER BY order_date"));
  main->SelectTable(QStringLiteral("orders"), QStringLiteral("SELECT * FROM orders where id=1 ORDER BY order_date"));
  main->SelectTable(QStringLiteral("orders"), QStringLiteral("SELECT * FROM orders ORDER BY status"));
  main->SelectTable(QStringLiteral("orders"));
  EXPECT_EQ(executed, QStringList({QStringLiteral("id=1 ORDER BY order_date"), QStringLiteral("ORDER BY status"),
                                   QString()}));
}

TEST_F(TMainTest, TheKeepAliveAsksTheOpenDatabase) {
  OpenShop();
  Log().Reset();
  // The keep-alive ping is scheduled every 20000 ms.
  EXPECT_EQ(main->KeepAlive().Timer()->interval(), 20000);
  EXPECT_TRUE(main->KeepAlive().Ping());
  // A successful ping leaves the log window hidden.
  EXPECT_FALSE(Log().Visible());
}

TEST_F(TMainTest, CtrlCCopiesTheCurrentCellAndTheAboutBoxShowsTheVersion) {
  OpenShop();
  main->SelectTable(QStringLiteral("orders"));
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
  // The key press comes in through the grid's keyPressed signal. The accepted event and the
  // clipboard show that the current cell, the table's name, was copied.
  emit main->TablesPage()->GridView()->keyPressed(&copy);
  EXPECT_TRUE(copy.isAccepted());
  EXPECT_EQ(clipboard->text(), QStringLiteral("orders"));

  // The about box's only button is Close. The `unexpected` counter checks that no other box took
  // an answer.
  boxes->queueAnswer(mrClose);
  main->ShowAbout();
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown.first().text.startsWith(QStringLiteral("Kestrel\nVersion ") + VersionText()));
  EXPECT_EQ(boxes->shown.first().buttons, TMsgDlgButtons(mbClose));
  EXPECT_EQ(boxes->unexpected, 0);
}

TEST_F(TMainTest, ALogLineOpensOnlyAFileBannerTheLogWrote) {
  main = std::make_unique<TMain>();
  const QString file = QDir(AppDataPath()).filePath(QStringLiteral("script.sql"));
  QDir().mkpath(AppDataPath());
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("select 1;\r\nselect 2;");
  }
  QStringList opened;
  // The hook receives the file's text instead of opening a real query tab.
  main->Hooks().openQueryText = [&opened](const QString& text) { opened << text; };
  // Only a banner the log itself wrote for a file opens that file.
  Log().AddNoteFile(file);
  EXPECT_TRUE(main->OpenLogLine(Log().RowCount() - 1));
  // A hand-made banner naming a path the log never wrote is refused, and the hook stays unused.
  Log().AddSql(FILE_COMMENT_START + file + QStringLiteral(".other") + FILE_COMMENT_END);
  EXPECT_FALSE(main->OpenLogLine(Log().RowCount() - 1));
  EXPECT_EQ(opened, QStringList({QStringLiteral("select 1;\r\nselect 2;")}));
}

TEST_F(TMainTest, TwoFilesDroppedOnTheWindowRunInOrderEachAfterItsBanner) {
  const QString first =
      WriteAppDataFile(QStringLiteral("first.sql"), "CREATE TABLE dropped (n INTEGER)\ngo -- done\nINSERT INTO dropped VALUES (1)\n");
  const QString second = WriteAppDataFile(QStringLiteral("second.sql"), "INSERT INTO dropped VALUES (2)");
  main = std::make_unique<TMain>();
  RegisterDemoConnection(main->ConnectionList(), MakeShop(QStringLiteral("shop.db")));
  main->DatabasesGridClick();
  // "Execute all" runs every dropped file without further questions.
  dialogs->handlers.emplace_back([](QObject* d) {
    d->findChild<QAbstractButton*>(QStringLiteral("btnExecuteAll"))->click();
    return qobject_cast<QDialog*>(d)->result();
  });
  Log().Reset();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
  // The window takes a drop only after the drag entered it, as a desktop drag does.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(main.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  // Sent after the enter event, because the window takes a drop only after the drag entered it.
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(main.get(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(dialogs->dialogsShown, QStringList({QStringLiteral("scriptFiles")}));
  EXPECT_EQ(boxes->shown.size(), 0);
  QStringList entries;
  for (int i = 0; i < Log().RowCount(); ++i) entries << Log().Cell(1, i);
  const QString log = entries.join(QLatin1Char('\n'));
  // Each file's banner must come before its own statements and after the previous file's, which
  // proves files run one at a time in list order.
  const qsizetype firstBanner = log.indexOf(FILE_COMMENT_START + first + FILE_COMMENT_END);
  const qsizetype secondBanner = log.indexOf(FILE_COMMENT_START + second + FILE_COMMENT_END);
  ASSERT_GE(firstBanner, 0) << log.toStdString();
  EXPECT_LT(firstBanner, log.indexOf(QStringLiteral("VALUES (1)")));
  EXPECT_LT(log.indexOf(QStringLiteral("VALUES (1)")), secondBanner);
  EXPECT_LT(secondBanner, log.indexOf(QStringLiteral("VALUES (2)")));
  // "1,2" shows that the "go -- done" separator split the first file and that both inserts ran in
  // order.
  sql.SetText(QStringLiteral("SELECT group_concat(n) FROM dropped"));
  sql.Open();
  EXPECT_EQ(sql.Fields(0).AsString(), QStringLiteral("1,2"));
  sql.Close();
}

TEST_F(TMainTest, OneDroppedFileOpensAsAQueryAndSeveralRunInListOrder) {
  QStringList opened;
  const QString first = WriteAppDataFile(QStringLiteral("1.sql"), "CREATE TABLE dropped (n INTEGER);");
  const QString second = WriteAppDataFile(QStringLiteral("2.sql"), "INSERT INTO dropped VALUES (7);\nINSERT INTO dropped VALUES (8);");

  main = std::make_unique<TMain>();
  // With no connection selected, a drop is refused.
  EXPECT_FALSE(main->DropFiles({first}));  // no connection selected
  TDb* db = RegisterDemoConnection(main->ConnectionList(), MakeShop(QStringLiteral("shop.db")));
  main->DatabasesGridClick();
  main->Hooks().openQueryText = [&opened](const QString& text) { opened << text; };
  // A single file is not run. Its text opens as a query through the hook.
  EXPECT_TRUE(main->DropFiles({first}));
  EXPECT_EQ(opened, QStringList({QStringLiteral("CREATE TABLE dropped (n INTEGER);")}));

  // Cancel runs nothing; "Execute all" runs the first file before the second.
  dialogs->handlers.emplace_back([](QObject* d) {
    d->findChild<QAbstractButton*>(QStringLiteral("btnCancel"))->click();
    return qobject_cast<QDialog*>(d)->result();
  });
  QStringList listed;
  dialogs->handlers.emplace_back([&listed](QObject* d) {
    auto* list = d->findChild<QListWidget*>(QStringLiteral("lbFiles"));
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    d->findChild<QAbstractButton*>(QStringLiteral("btnExecuteAll"))->click();
    return qobject_cast<QDialog*>(d)->result();
  });
  EXPECT_TRUE(main->DropFiles({first, second}));
  EXPECT_TRUE(listed.isEmpty());
  EXPECT_TRUE(main->DropFiles({first, second}));
  EXPECT_EQ(listed, QStringList({first, second}));
  EXPECT_EQ(dialogs->dialogsShown, QStringList({QStringLiteral("scriptFiles"), QStringLiteral("scriptFiles")}));
  EXPECT_EQ(boxes->shown.size(), 0);
  // The banners name the files, so a log line leads back to them.
  EXPECT_EQ(Log().BannerFile(FILE_COMMENT_START + second + FILE_COMMENT_END), second);
  // A forced refresh is needed before the table created by the script appears in the list.
  main->RefreshTables(true);
  EXPECT_GE(main->TablesPage()->RowOfName(QStringLiteral("dropped")), 1);
  sql.SetText(QStringLiteral("SELECT group_concat(n) FROM dropped"));
  sql.Open();
  EXPECT_EQ(sql.Fields(0).AsString(), QStringLiteral("7,8"));
  sql.Close();
  EXPECT_EQ(main->GetSelectedDb(), db);
}

TEST_F(TMainTest, TabLeadsFromTheDatabasesSearchToTheDataQuickSearch) {
  OpenShop();
  main->SelectTable(QStringLiteral("orders"));
  TStringGrid& grid = main->TablesPage()->Grid();
  // A table search left "order_items" the first row shown and hid "orders".
  for (int r = 1; r < main->TablesPage()->RowOfName(QStringLiteral("order_items")); ++r) grid.SetRowHeight(r, -1);
  grid.SetRowHeight(main->TablesPage()->RowOfName(QStringLiteral("orders")), -1);
  // Tab leads from the connections search to the tables search, then to the grid, then to the data
  // page's quick search. There is nothing after the main pages.
  EXPECT_EQ(main->TabFrom(main->ConnectionPanel()->SearchBox()), main->TablesPage()->SearchBox());
  EXPECT_EQ(main->TabFrom(main->TablesPage()->SearchBox()), main->TablesPage()->GridView());
  // Tabbing into the grid moves the selection to the first visible row, because "orders" is
  // hidden.
  EXPECT_EQ(CurrentTable(), QStringLiteral("order_items"));  // the first visible row
  EXPECT_EQ(main->TabFrom(main->TablesPage()->GridView()), main->DataPage()->edtSearchData());
  EXPECT_EQ(main->TabFrom(main->MainPages()), nullptr);

  // The key itself moves the focus.
  main->show();
  QApplication::setActiveWindow(main.get());
  main->ConnectionPanel()->SearchBox()->setFocus();
  // A real Tab key event must move the focus just as TabFrom reports.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(main->ConnectionPanel()->SearchBox(), &tab);
  EXPECT_EQ(QApplication::focusWidget(), main->TablesPage()->SearchBox());
}

TEST_F(TMainTest, ClosingStoresTheBackupFolder) {
  main = std::make_unique<TMain>();
  main->ConnectionPanel()->BackupDirEdit()->setText(QStringLiteral("/srv/backups"));
  main->close();
  // Reloading the configuration shows that closing wrote the backup folder to disk, not only to
  // memory.
  conf().Load();
  EXPECT_EQ(conf().GetString(QStringLiteral("Directory"), QStringLiteral("Backup dir"), QString()),
            QStringLiteral("/srv/backups"));
}
TEST_F(TMainTest, SqliteHasNoFunctionsPage) {
  TDb* db = OpenShop();
  QTabWidget* pages = main->MainPages();
  ASSERT_FALSE(pages->isHidden());
  // For SQLite the Functions tab is hidden while the Tables tab stays visible.
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(main->FunctionsPage())));
  EXPECT_TRUE(pages->isTabVisible(pages->indexOf(main->TablesPage())));
  // No routines were loaded, so no function can be selected.
  EXPECT_FALSE(db->functions);  // nothing was loaded for it
  EXPECT_EQ(main->GetSelectedFunction(), nullptr);
  EXPECT_EQ(main->Status()->Panel(0), QStringLiteral("7 tables / views"));
}
} // namespace

TEST_F(TMainTest, TheTableSearchHidesTheTablesWhoseNamesDoNotMatch) {
  OpenShop();
  // Unlike TableNames, this reads only the rows the search left visible.
  const auto shownNames = [this] {
    QStringList names;
    const TStringGrid& grid = main->TablesPage()->Grid();
    for (int r = 1; r < grid.RowCount(); ++r)
      if (grid.RowVisible(r)) names << grid.Cell(kNameCol, r);
    return names;
  };
  // Matching ignores case and finds the text anywhere in the name. The match count also goes to
  // `srchTableFound` and to the status bar.
  main->TablesPage()->SearchBox()->setText(QStringLiteral("Order"));
  EXPECT_EQ(shownNames(), QStringList({QStringLiteral("order_items"), QStringLiteral("orders"), QStringLiteral("order_totals")}));
  EXPECT_EQ(main->srchTableFound, 3);
  EXPECT_EQ(main->Status()->Panel(1), QStringLiteral("3 results"));
  // The quoted name as the dialect writes it finds that table; blanks around a name that
  // match nothing are trimmed away.
  main->TablesPage()->SearchBox()->setText(QStringLiteral("`ORDERS`"));
  EXPECT_EQ(shownNames(), QStringList({QStringLiteral("orders")}));
  // The blanks are trimmed from the box's own text before filtering.
  main->TablesPage()->SearchBox()->setText(QStringLiteral(" products "));
  EXPECT_EQ(main->TablesPage()->SearchBox()->text(), QStringLiteral("products"));
  EXPECT_EQ(shownNames(), QStringList({QStringLiteral("products")}));
  // An empty box shows every table again and clears the status text.
  main->TablesPage()->SearchBox()->clear();
  EXPECT_EQ(shownNames(), ShopTables());
  EXPECT_EQ(main->Status()->Panel(1), QString());
}
