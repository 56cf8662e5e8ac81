// SPDX-License-Identifier: GPL-3.0-or-later
// The key commands on a real SQLite file: a real key dropped by rebuilding its table, a
// rebuild that fails reported in one box, and "Constraint - swap tables" from both key grids.
#include "ui/main/DemoShopWindow.h"

#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/schema/FkPairGrid.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "query/TrunSql.h"
#include "ui/dialogs/TnewColumn.h"
#include "ui/dialogs/TnewFk.h"
#include "ui/main/TSchemaCommands.h"
#include "ui/main/TSchemaPopup.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
TScriptedDialogs& KeyDialogs() { return dynamic_cast<TScriptedDialogs&>(Platform().dialogs()); }

// Two parents and a child with a key to each, rows, an index and a trigger.
void BuildFamily(TDb& db) {
  for (const char* statement :
       {"CREATE TABLE parents (id INTEGER PRIMARY KEY, name TEXT)", "CREATE TABLE schools (code TEXT PRIMARY KEY)",
        "CREATE TABLE kids (id INTEGER PRIMARY KEY, pid INT REFERENCES parents (id) ON DELETE CASCADE, school TEXT REFERENCES schools (code), note TEXT)",
        "INSERT INTO parents VALUES (1, 'p1'), (2, 'p2')", "INSERT INTO schools VALUES ('s1')",
        "INSERT INTO kids VALUES (10, 1, 's1', 'a'), (11, 2, NULL, NULL)", "CREATE INDEX ix_kids_note ON kids (note)",
        "CREATE TABLE kid_log (id INTEGER)",
        "CREATE TRIGGER trg_kids AFTER INSERT ON kids BEGIN INSERT INTO kid_log VALUES (NEW.id); END"})
    RunOrFail(db, QString::fromLatin1(statement));
}

// The data row of `grid` whose "Table" column names `table`; -1 when none.
int KeyRow(const TStringGrid& grid, const QString& table) {
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.Cell(1, r) == table) return r;
  return -1;
}

class SchemaKeyCommandsTest : public TDemoShopWindowTest {
protected:
  void SetUp() override {
    TDemoShopWindowTest::SetUp();
    BuildFamily(*db);
    main->RefreshTables(true);
  }
  QString Query(const char* query) { return FirstColumn(*db, QString::fromLatin1(query)); }
  TTablePages* Pages() const { return main->TablesPage()->Pages(); }
};

TEST_F(SchemaKeyCommandsTest, ARealKeyIsDroppedByRebuildingItsTable) {
  QStringList statements;
  TrunSql::SetQuestion([&](const QString& message, const QString& statement) -> std::optional<QString> {
    questions << message;
    statements << statement;
    return statement;
  });
  main->SelectTable(QStringLiteral("kids"));
  TStringGrid& keys = Pages()->FkFromGrid();
  const int row = KeyRow(keys, QStringLiteral("parents"));
  ASSERT_GE(row, 1);
  keys.SetCurrent(1, row);
  main->RunSchemaItem(TSchemaItem::DropConstraint);
  ASSERT_EQ(questions, QStringList{QStringLiteral("Delete constraint\rkids (pid) => parents (id)")});
  // The confirmation shows the whole rebuild, not an ALTER that SQLite refuses.
  EXPECT_TRUE(statements.first().startsWith(QLatin1String("CREATE TABLE `_rebuild_kids`"))) << statements.first().toStdString();
  EXPECT_FALSE(statements.first().contains(QLatin1String("DROP constraint")));
  EXPECT_TRUE(boxes->shown.isEmpty());
  EXPECT_EQ(Query("SELECT \"table\" FROM pragma_foreign_key_list('kids')"), QStringLiteral("schools"));  // only that key went
  EXPECT_EQ(Query("SELECT id || '/' || pid || '/' || ifnull(school, '-') || '/' || ifnull(note, '-') FROM kids ORDER BY id"),
            QStringLiteral("10/1/s1/a|11/2/-/-"));
  EXPECT_EQ(Query("SELECT name FROM sqlite_master WHERE tbl_name = 'kids' AND sql IS NOT NULL ORDER BY name"),
            QStringLiteral("ix_kids_note|kids|trg_kids"));
  RunOrFail(*db, QStringLiteral("INSERT INTO kids (id, pid) VALUES (12, 99)"));  // no key checks pid any more
  EXPECT_EQ(Query("SELECT group_concat(id) FROM kid_log"), QStringLiteral("12"));  // the trigger still fires
  // The window follows: the table stays selected and lists the other key only.
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("kids"));
  EXPECT_EQ(KeyRow(Pages()->FkFromGrid(), QStringLiteral("parents")), -1);
  EXPECT_GE(KeyRow(Pages()->FkFromGrid(), QStringLiteral("schools")), 1);
}

TEST_F(SchemaKeyCommandsTest, ACancelledKeyDropChangesNothing) {
  TrunSql::SetQuestion([this](const QString& message, const QString&) -> std::optional<QString> {
    questions << message;
    return std::nullopt;
  });
  main->SelectTable(QStringLiteral("kids"));
  TStringGrid& keys = Pages()->FkFromGrid();
  const int row = KeyRow(keys, QStringLiteral("schools"));
  ASSERT_GE(row, 1);
  keys.SetCurrent(1, row);
  main->RunSchemaItem(TSchemaItem::DropConstraint);
  EXPECT_EQ(questions, QStringList{QStringLiteral("Delete constraint\rkids (school) => schools (code)")});
  EXPECT_EQ(Query("SELECT count(*) FROM pragma_foreign_key_list('kids')"), QStringLiteral("2"));
}

// Each failing rebuild reaches the user in exactly one box, and leaves the table as it was.
TEST_F(SchemaKeyCommandsTest, AFailingRebuildShowsOneBox) {
  // A statement fails: NOT NULL on a column that holds NULL.
  main->SelectTable(QStringLiteral("kids"));
  KeyDialogs().handlers.emplace_back([](QObject* dialog) {
    auto* d = qobject_cast<TnewColumn*>(dialog);
    if (!d) return 0;
    d->cbNullAble->setChecked(false);
    return 1;
  });
  main->SchemaCommands().EditColumn(QStringLiteral("note"));
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(Query("SELECT \"notnull\" FROM pragma_table_info('kids') WHERE name = 'note'"), QStringLiteral("0"));

  // The final key check fails: kids reference parents (id), which would lose its key.
  boxes->shown.clear();
  main->SelectTable(QStringLiteral("parents"));
  main->SchemaCommands().DeletePrimaryKey();
  ASSERT_EQ(questions.size(), 2);
  EXPECT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(Query("SELECT name FROM pragma_table_info('parents') WHERE pk > 0"), QStringLiteral("id"));
  EXPECT_EQ(Query("SELECT count(*) FROM kids"), QStringLiteral("2"));
}

// "Constraint - swap tables" from the outgoing keys of kids and from the incoming keys of
// parents: both prepare the key from parents to kids, virtual on SQLite.
TEST_F(SchemaKeyCommandsTest, SwapTablesPreparesTheReverseKeyFromBothGrids) {
  for (const bool incoming : {false, true}) {
    SCOPED_TRACE(incoming ? "incoming" : "outgoing");
    if (incoming) {  // the first round's key goes
      RunOrFail(*db, QStringLiteral("DELETE FROM _fake_fk_ref WHERE _fake_fk_id IN (SELECT id FROM _fake_fk WHERE `table` = 'parents')"));
      RunOrFail(*db, QStringLiteral("DELETE FROM _fake_fk WHERE `table` = 'parents'"));
    }
    const QString selected = incoming ? QStringLiteral("parents") : QStringLiteral("kids");
    main->SelectTable(selected);
    TStringGrid& keys = incoming ? Pages()->FkToGrid() : Pages()->FkFromGrid();
    const int row = KeyRow(keys, incoming ? QStringLiteral("kids") : QStringLiteral("parents"));
    ASSERT_GE(row, 1);
    keys.SetCurrent(1, row);
    // The item shows on the grid's menu; the menu that opened tells the command its grid.
    const TSchemaMenu menu = incoming ? TSchemaMenu::FkTo : TSchemaMenu::FkFrom;
    ASSERT_TRUE(main->PrepareSchemaPopup(menu));
    TSchemaPopup* popup = main->SchemaPopup(menu);
    EXPECT_TRUE(popup->Action(TSchemaItem::SwapTables)->isVisible());
    popup->popup(QPoint(0, 0));
    popup->hide();
    QStringList refChoices;
    KeyDialogs().handlers.emplace_back([&refChoices](QObject* object) {
      auto* dialog = qobject_cast<TnewFk*>(object);
      if (!dialog) return 0;
      EXPECT_EQ(dialog->lblTable->text(), QStringLiteral("parents"));
      for (int i = 0; i < dialog->refTables->count(); ++i) refChoices << dialog->refTables->itemText(i);
      EXPECT_EQ(dialog->refTables->currentText(), QStringLiteral("kids"));
      EXPECT_EQ(dialog->Colulms, (QStringList{QStringLiteral("id"), QStringLiteral("name")}));
      EXPECT_EQ(dialog->ColulmsRef, (QStringList{QStringLiteral("id"), QStringLiteral("pid"), QStringLiteral("school"), QStringLiteral("note")}));
      EXPECT_TRUE(dialog->cbFake->isChecked());  // SQLite adds no real key to a table
      EXPECT_FALSE(dialog->cbFake->isEnabled());
      EXPECT_FALSE(dialog->cbAutoCreate->isVisibleTo(dialog));
      ChoosePairCell(*dialog->grid->Grid(), kPairColumnCol, 1, QStringLiteral("id"));
      ChoosePairCell(*dialog->grid->Grid(), kPairRefCol, 1, QStringLiteral("pid"));
      dialog->OKBtnClick();
      return dialog->result();
    });
    main->RunSchemaItem(TSchemaItem::SwapTables);
    EXPECT_EQ(refChoices, QStringList{QStringLiteral("kids")});
    EXPECT_EQ(Query("SELECT f.`table` || '.' || r.`column` || '>' || f.ref_table || '.' || r.ref_column "
                    "FROM _fake_fk f JOIN _fake_fk_ref r ON r._fake_fk_id = f.id WHERE f.`table` IN ('parents', 'kids')"),
              QStringLiteral("parents.id>kids.pid"));
    EXPECT_EQ(main->GetSelectedTable()->Name, selected);  // reloaded, same table
  }
  EXPECT_EQ(KeyDialogs().unexpected, 0);
}
} // namespace
