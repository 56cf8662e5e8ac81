// SPDX-License-Identifier: GPL-3.0-or-later
// The schema editing commands on the SQLite demo shop and on MariaDB: each statement is
// confirmed in the run dialog and the window follows.
#include "SchemaCommandsWalk.h"
#include "ui/main/DemoShopWindow.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/schema/SchemaRandom.h"
#include "foundation/grid/TStringGrid.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "query/TrunSql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include "data/widgets/TInputMemoBox.h"
#include "ui/dialogs/TnewColumn.h"
#include "ui/dialogs/TnewFk.h"
#include "catalog/schema/FkPairGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "ui/dialogs/TnewIndex.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TSchemaCommands.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

namespace {
// Reaches the scripted dialogs through the platform; the dynamic_cast throws std::bad_cast if
// other dialogs are installed.
TScriptedDialogs& Dialogs() { return dynamic_cast<TScriptedDialogs&>(Platform().dialogs()); }

// Fixture that provides main and db.
class SchemaCommandsTest : public TDemoShopWindowTest {};

TEST_F(SchemaCommandsTest, SqliteWalkWithPlainAndOddNames) {
  WalkSchemaCommands(*main, Dialogs(), QStringLiteral("gadgets"));
  // The odd name holds a backquote, a bracket and a single quote, so the walk has to quote each
  // statement.
  WalkSchemaCommands(*main, Dialogs(), QStringLiteral("we`ird]na'me"));
  EXPECT_EQ(Dialogs().unexpected, 0);
}

TEST_F(SchemaCommandsTest, ACancelledCreateStillReloadsAndShowsTheStatement) {
  // The recorder stores message and statement joined by '|' and returns nullopt, so the run is
  // cancelled and the table is never made.
  TrunSql::SetQuestion([this](const QString& message, const QString& statement) -> std::optional<QString> {
    questions << message + QLatin1Char('|') + statement;
    return std::nullopt;
  });
  db->tables->front()->Description = QStringLiteral("stale");  // a reload reads the list again
  // Queues the name that the input dialog will return.
  Dialogs().inputs.emplace_back(QStringLiteral("gadgets"));
  main->SchemaCommands().CreateTable();
  // The statement separates its parts with a bare CR and puts the name in backquotes.
  EXPECT_EQ(questions, QStringList{QStringLiteral("Create new table: gadgets|CREATE TABLE `gadgets` (\r`id` INTEGER PRIMARY KEY AUTOINCREMENT);")});
  // The list is read again even after a cancel, which replaces the stale description.
  EXPECT_NE(db->tables->front()->Description, QStringLiteral("stale"));
  EXPECT_EQ(db->GetTableByName(QStringLiteral("gadgets")), nullptr);
  // An empty name asks nothing.
  Dialogs().inputs.emplace_back(QString());
  main->SchemaCommands().CreateTable();
  // The empty name stops the command before any question is asked, so the count stays at 1.
  EXPECT_EQ(questions.size(), 1);
}

TEST_F(SchemaCommandsTest, TwoIndexesGetTheirNamesFromTheRandomSource) {
  int next = 5;
  // The source returns 5, then 6, one number for each index.
  SetSchemaRandom([&next](int bound) {
    EXPECT_EQ(bound, 1410065407);
    return next++;
  });
  main->SelectTable(QStringLiteral("orders"));
  for (int i = 0; i < 2; ++i) {
    // A handler is queued for each AddIndex call; it ticks item 1 of the column list and returns
    // 1.
    Dialogs().handlers.emplace_back([](QObject* dialog) {
      auto* d = qobject_cast<TnewIndex*>(dialog);
      if (!d) return 0;
      d->columns->item(1)->setCheckState(Qt::Checked);
      return 1;
    });
    main->SchemaCommands().AddIndex();
  }
  // Drops the lambda, which holds next by reference and must not be called after this test.
  SetSchemaRandom(nullptr);
  const TStringGrid& indexes = main->TablesPage()->Pages()->IndexesGrid();
  QStringList names;
  // Index names are read from column 1 of the indexes grid.
  for (int r = 1; r < indexes.RowCount(); ++r) names << indexes.Cell(1, r);
  EXPECT_TRUE(names.contains(QStringLiteral("index_5"))) << names.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("index_6")));
}

// A table without primary key, with rows, an index, a trigger and a virtual key to it.
void BuildBoxes(TDb& db) {
  // boxes has no primary key, a NULL in row b, a quote in row c, an index on size, and a trigger
  // that copies each new code into box_log.
  for (const char* statement :
       {"CREATE TABLE boxes (code TEXT NOT NULL, size INTEGER DEFAULT 3, note TEXT)",
        "INSERT INTO boxes VALUES ('a', 1, 'x'), ('b', 2, NULL), ('c', 3, 'it''s')", "CREATE INDEX ix_boxes_size ON boxes (size)",
        "CREATE TABLE box_log (code TEXT)",
        "CREATE TRIGGER trg_boxes AFTER INSERT ON boxes BEGIN INSERT INTO box_log VALUES (NEW.code); END"})
    RunOrFail(db, QString::fromLatin1(statement));
}

// Runs any query through FirstColumn.
QString Pragma(TDb& db, const char* query) { return FirstColumn(db, QString::fromLatin1(query)); }

TEST_F(SchemaCommandsTest, SqliteAddPrimaryKeyRebuildsTheTableKeepingRowsIndexesAndTriggers) {
  BuildBoxes(*db);
  // The tables were made behind the window's back, so the list is read again before boxes can be
  // selected.
  main->RefreshTables(true);
  main->SelectTable(QStringLiteral("boxes"));
  TStringGrid& columns = main->TablesPage()->Pages()->ColumnsGrid();
  // Column 1, row 1 of the columns grid is code, the first column.
  columns.SetCurrent(1, 1);
  ASSERT_EQ(main->GetSelectedColumn()->name, QStringLiteral("code"));
  main->SchemaCommands().AddPrimaryKey();
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions.first(), QStringLiteral("Create primary key for boxes.code"));
  // code is now the key, the rows keep their values (the NULL note shown as '-'), and the index
  // and trigger are made again under their old names.
  EXPECT_EQ(Pragma(*db, "SELECT name FROM pragma_table_info('boxes') WHERE pk > 0"), QStringLiteral("code"));
  EXPECT_EQ(Pragma(*db, "SELECT code || '/' || size || '/' || ifnull(note, '-') FROM boxes ORDER BY code"),
            QStringLiteral("a/1/x|b/2/-|c/3/it's"));
  EXPECT_EQ(Pragma(*db, "SELECT name FROM sqlite_master WHERE tbl_name = 'boxes' AND sql IS NOT NULL ORDER BY name"),
            QStringLiteral("boxes|ix_boxes_size|trg_boxes"));
  RunOrFail(*db, QStringLiteral("INSERT INTO boxes (code) VALUES ('d')"));
  // The trigger still fires on the rebuilt table.
  EXPECT_EQ(Pragma(*db, "SELECT code FROM box_log"), QStringLiteral("d"));  // the trigger still fires
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("boxes"));
}

TEST_F(SchemaCommandsTest, SqliteColumnTypeChangeRebuildsAndARefusedCheckLeavesAllAsItWas) {
  BuildBoxes(*db);
  main->RefreshTables(true);
  main->SelectTable(QStringLiteral("boxes"));
  // Changes size to REAL and NOT NULL.
  Dialogs().handlers.emplace_back([](QObject* dialog) {
    auto* d = qobject_cast<TnewColumn*>(dialog);
    if (!d) return 0;
    d->edtType->setText(QStringLiteral("REAL"));
    d->cbNullAble->setChecked(false);
    return 1;
  });
  main->SchemaCommands().EditColumn(QStringLiteral("size"));
  // The type and the NOT NULL change, while the default 3 is kept.
  EXPECT_EQ(Pragma(*db, "SELECT type || '/' || \"notnull\" || '/' || dflt_value FROM pragma_table_info('boxes') WHERE name = 'size'"),
            QStringLiteral("REAL/1/3"));
  EXPECT_EQ(Pragma(*db, "SELECT count(*) FROM boxes"), QStringLiteral("3"));
  // Index and trigger count 2 again after the rebuild, and one question was asked.
  EXPECT_EQ(Pragma(*db, "SELECT count(*) FROM sqlite_master WHERE tbl_name = 'boxes' AND type IN ('index', 'trigger')"), QStringLiteral("2"));
  ASSERT_EQ(questions.size(), 1);

  // A NOT NULL on a column holding NULL fails in the copy: nothing changes.
  Dialogs().handlers.emplace_back([](QObject* dialog) {
    auto* d = qobject_cast<TnewColumn*>(dialog);
    if (!d) return 0;
    d->cbNullAble->setChecked(false);
    return 1;
  });
  main->SchemaCommands().EditColumn(QStringLiteral("note"));
  // note is still nullable, the three rows remain, and the failure is reported in a box.
  EXPECT_EQ(Pragma(*db, "SELECT \"notnull\" FROM pragma_table_info('boxes') WHERE name = 'note'"), QStringLiteral("0"));
  EXPECT_EQ(Pragma(*db, "SELECT count(*) FROM boxes"), QStringLiteral("3"));
  EXPECT_FALSE(boxes->shown.isEmpty());
}

class SchemaCommandsMariaDbTest : public TLiveSchemaSeamsTest {};

TEST_F(SchemaCommandsMariaDbTest, WalkWithPlainAndOddNames) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  RunOrFail(*fresh.record, QStringLiteral("CREATE TABLE keep (id INT PRIMARY KEY)"));
  TMain main;
  auto record = MariaDbRecord(server, fresh.name);
  // The record is moved into the list.
  main.ConnectionList().AddConnection(std::move(record));
  main.DatabasesGridClick();
  WalkSchemaCommands(main, Dialogs(), QStringLiteral("gadgets"));
  WalkSchemaCommands(main, Dialogs(), QStringLiteral("we`ird]na'me"));
  EXPECT_EQ(Dialogs().unexpected, 0);
}

TEST_F(SchemaCommandsMariaDbTest, RoutinesAreDroppedAndATriggerIsNotRenamed) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  for (const char* statement : {"CREATE TABLE t (id INT PRIMARY KEY)", "CREATE PROCEDURE p_one() SELECT 1",
                                "CREATE TRIGGER trg_t BEFORE INSERT ON t FOR EACH ROW SET NEW.id = NEW.id"})
    RunOrFail(*fresh.record, QString::fromLatin1(statement));
  TMain main;
  main.ConnectionList().AddConnection(MariaDbRecord(server, fresh.name));
  main.DatabasesGridClick();
  // Shows the Functions page, makes current the row whose column 1 equals name, and reports
  // whether that routine is now selected; when no row matches, it returns false.
  auto select = [&main](const QString& name) {
    main.MainPages()->setCurrentWidget(main.FunctionsPage());
    TStringGrid& grid = main.FunctionsPage()->Grid();
    for (int r = 1; r < grid.RowCount(); ++r)
      if (grid.Cell(1, r) == name) grid.SetCurrent(1, r);
    return main.GetSelectedFunction() && main.GetSelectedFunction()->Name == name;
  };
  ASSERT_TRUE(select(QStringLiteral("trg_t")));
  // Queues the new name, which is never used.
  Dialogs().inputs.emplace_back(QStringLiteral("trg_renamed"));
  main.SchemaCommands().RenameRoutine();
  // A trigger rename stops before any question and explains itself in a single box.
  EXPECT_TRUE(questions.isEmpty());
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown.first().text.contains(QLatin1String("cannot be renamed")));

  ASSERT_TRUE(select(QStringLiteral("p_one")));
  // The drop asks once, and ROUTINES then counts 0; the trigger is not counted there.
  main.SchemaCommands().DropRoutine();
  EXPECT_EQ(questions, QStringList{QStringLiteral("Drop p_one")});
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT count(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()")),
            QStringLiteral("0"));
  EXPECT_FALSE(select(QStringLiteral("p_one")));  // the list was read again
}

TEST_F(SchemaCommandsMariaDbTest, ASetNullKeyFromTheDialogAndACascadeKeyThatComesBackAfterAColumnEdit) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  // child has no key yet, and child2 already has fk_c with ON DELETE CASCADE.
  for (const char* statement :
       {"CREATE TABLE parent (id INT NOT NULL PRIMARY KEY)", "CREATE TABLE child (id INT PRIMARY KEY, parent_id INT)",
        "CREATE TABLE child2 (id INT PRIMARY KEY, parent_id INT)", "INSERT INTO parent VALUES (1), (2)",
        "INSERT INTO child VALUES (10, 1)", "INSERT INTO child2 VALUES (20, 2)",
        "ALTER TABLE child2 ADD CONSTRAINT fk_c FOREIGN KEY (parent_id) REFERENCES parent (id) ON DELETE CASCADE"})
    RunOrFail(*fresh.record, QString::fromLatin1(statement));
  TMain main;
  main.ConnectionList().AddConnection(MariaDbRecord(server, fresh.name));
  main.DatabasesGridClick();
  main.SelectTable(QStringLiteral("child"));
  // With the source fixed at 7, the new key is named FK_child_7_parent.
  SetSchemaRandom([](int) { return 7; });
  Dialogs().handlers.emplace_back([](QObject* object) {
    auto* dialog = qobject_cast<TnewFk*>(object);
    if (!dialog) return 0;
    // refTablesChange is called right after parent is chosen, so its columns are there when the
    // pair cells are chosen.
    dialog->refTables->setCurrentIndex(dialog->refTables->findText(QStringLiteral("parent")));
    dialog->refTablesChange();
    dialog->onDelete->setCurrentIndex(dialog->onDelete->findText(QStringLiteral("SET NULL")));
    TStringGrid& cells = *dialog->grid->Grid();
    ChoosePairCell(cells, kPairColumnCol, 1, QStringLiteral("parent_id"));
    ChoosePairCell(cells, kPairRefCol, 1, QStringLiteral("id"));
    // OK is pressed inside the handler, and the dialog's own result is returned.
    dialog->OKBtnClick();
    return dialog->result();
  });
  main.SchemaCommands().AddConstraint();
  SetSchemaRandom(nullptr);
  ASSERT_EQ(questions, QStringList{QStringLiteral("Create new constraint")});
  RunOrFail(*fresh.record, QStringLiteral("DELETE FROM parent WHERE id = 1"));
  // With SET NULL in force, deleting parent 1 clears child.parent_id, which FirstColumn reports as
  // "NULL".
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT parent_id FROM child")), QStringLiteral("NULL"));
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT CONSTRAINT_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS "
                                                      "WHERE CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = 'child'")),
            QStringLiteral("FK_child_7_parent"));

  main.SelectTable(QStringLiteral("parent"));
  Dialogs().handlers.emplace_back([](QObject* object) {
    auto* dialog = qobject_cast<TnewColumn*>(object);
    if (!dialog) return 0;
    dialog->edtType->setText(QStringLiteral("bigint"));
    return 1;
  });
  // Changing parent.id to bigint must keep both keys that point at it, each with its own delete
  // rule.
  main.SchemaCommands().EditColumn(QStringLiteral("id"));
  EXPECT_EQ(questions.last(), QStringLiteral("Change column"));
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT CONCAT(TABLE_NAME, ':', DELETE_RULE) FROM information_schema.REFERENTIAL_CONSTRAINTS "
                                                      "WHERE CONSTRAINT_SCHEMA = DATABASE() ORDER BY TABLE_NAME")),
            QStringLiteral("child:SET NULL|child2:CASCADE"));
  // Both referencing columns follow to bigint.
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                                      "AND COLUMN_NAME = 'parent_id' ORDER BY TABLE_NAME")),
            QStringLiteral("bigint|bigint"));
  RunOrFail(*fresh.record, QStringLiteral("DELETE FROM parent WHERE id = 2"));
  // The CASCADE rule still works after the edit: deleting parent 2 removes child2's row.
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT count(*) FROM child2")), QStringLiteral("0"));
}

TEST_F(SchemaCommandsMariaDbTest, VirtualKeysAreWrittenAndDroppedThroughTheCommands) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  for (const char* statement : {"CREATE TABLE customers (id INT PRIMARY KEY)", "CREATE TABLE orders (id INT PRIMARY KEY, customer_id INT)"})
    RunOrFail(*fresh.record, QString::fromLatin1(statement));
  TMain main;
  main.ConnectionList().AddConnection(MariaDbRecord(server, fresh.name));
  main.DatabasesGridClick();
  main.SelectTable(QStringLiteral("orders"));
  Dialogs().handlers.emplace_back([](QObject* object) {
    auto* dialog = qobject_cast<TnewFk*>(object);
    if (!dialog) return 0;
    // Ticking cbFake makes a virtual key instead of a server constraint.
    dialog->cbFake->setChecked(true);
    dialog->refTables->setCurrentIndex(dialog->refTables->findText(QStringLiteral("customers")));
    dialog->refTablesChange();
    ChoosePairCell(*dialog->grid->Grid(), kPairColumnCol, 1, QStringLiteral("customer_id"));
    ChoosePairCell(*dialog->grid->Grid(), kPairRefCol, 1, QStringLiteral("id"));
    dialog->OKBtnClick();
    return dialog->result();
  });
  main.SchemaCommands().AddConstraint();
  EXPECT_TRUE(questions.isEmpty());  // a virtual key is written at once
  // The key's row in _fake_fk gives the id that its shown name ends with.
  const QString id = FirstColumn(*fresh.record, QStringLiteral("SELECT id FROM _fake_fk"));
  TStringGrid& keys = main.TablesPage()->Pages()->FkFromGrid();
  ASSERT_GE(keys.RowCount(), 2);
  // Column 5 of the keys grid holds the constraint name.
  EXPECT_EQ(keys.Cell(5, 1), QStringLiteral("CONSTRAINT_FAKE_") + id);
  keys.SetCurrent(1, 1);
  // Dropping the virtual key asks once and empties both _fake_fk and _fake_fk_ref, and the grid
  // cell becomes empty.
  main.SchemaCommands().DropConstraint();
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT count(*) FROM _fake_fk")), QStringLiteral("0"));
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT count(*) FROM _fake_fk_ref")), QStringLiteral("0"));
  EXPECT_EQ(main.TablesPage()->Pages()->FkFromGrid().Cell(5, 1), QString());
}

TEST_F(SchemaCommandsMariaDbTest, TheCommentIsWrittenAtOnceWithoutTheRunDialog) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  RunOrFail(*fresh.record, QStringLiteral("CREATE TABLE notes (id INT PRIMARY KEY)"));
  TMain main;
  main.ConnectionList().AddConnection(MariaDbRecord(server, fresh.name));
  main.DatabasesGridClick();
  main.SelectTable(QStringLiteral("notes"));
  // The note holds a quote, so it must be escaped when it is written.
  Dialogs().handlers.emplace_back([](QObject* object) {
    auto* box = qobject_cast<TInputMemoBox*>(object);
    if (!box) return 0;
    box->Memo->setPlainText(QStringLiteral("it's a note"));
    return 1;
  });
  main.SchemaCommands().EditComment();
  // The comment needs no question; it is stored with its quote, and the window's table takes it as
  // its Description.
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT TABLE_COMMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                                      "AND TABLE_NAME = 'notes'")),
            QStringLiteral("it's a note"));
  EXPECT_EQ(main.GetSelectedTable()->Description, QStringLiteral("it's a note"));
}
} // namespace
