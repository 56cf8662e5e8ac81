// SPDX-License-Identifier: GPL-3.0-or-later
// The "Definition" page on the SQLite demo shop: a table's script is only shown, a view's is
// saved by re-creating the view in one transaction, and a broken text keeps the old view.
#include "ui/main/DemoShopWindow.h"

#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "query/widgets/TSqlHighlighter.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Every test starts from a window on the SQLite demo shop with the scripted seams installed.
// Pages() is a shortcut to the tables page's page set.
class DefinitionPageTest : public TDemoShopWindowTest {
protected:
  TTablePages* Pages() const { return main->TablesPage()->Pages(); }
};

TEST_F(DefinitionPageTest, ATablesScriptIsOnlyShownAndSqliteHasNoComment) {
  // Selecting a table lands on the Definition page. There the script is read-only, the view
  // buttons are hidden, and the comment label is hidden for SQLite.
  main->SelectTable(QStringLiteral("orders"));
  ASSERT_EQ(Pages()->currentWidget(), Pages()->DefinitionPage());
  EXPECT_EQ(Pages()->NameLabel()->text(), QStringLiteral("orders"));
  EXPECT_TRUE(Pages()->DefinitionText().startsWith(QStringLiteral("CREATE TABLE orders"))) << Pages()->DefinitionText().toStdString();
  EXPECT_TRUE(Pages()->DefinitionEditor()->isReadOnly());
  EXPECT_TRUE(Pages()->SaveViewButton()->isHidden());
  EXPECT_TRUE(Pages()->CommentLabel()->isHidden());
}

TEST_F(DefinitionPageTest, AViewIsSavedAgainAndABrokenTextKeepsTheOldView) {
  // A view's definition is editable and offers Save and Reload.
  main->SelectTable(QStringLiteral("order_totals"));
  EXPECT_FALSE(Pages()->DefinitionEditor()->isReadOnly());
  EXPECT_FALSE(Pages()->SaveViewButton()->isHidden());
  EXPECT_FALSE(Pages()->ReloadViewButton()->isHidden());

  Pages()->DefinitionEditor()->setText(QStringLiteral("CREATE VIEW order_totals AS SELECT id AS order_id, 7 AS seven FROM orders"));
  // Saving asks exactly one question through the hook that TSchemaTestSeams installs. That hook
  // confirms the statement as shown, and the DISTINCT query then proves the new column exists.
  EXPECT_TRUE(main->SaveViewClick());
  EXPECT_EQ(questions, QStringList({QStringLiteral("Save view order_totals")}));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT DISTINCT seven FROM order_totals")), QStringLiteral("7"));
  EXPECT_TRUE(Pages()->DefinitionText().contains(QStringLiteral("7 AS seven")));  // read back from the database

  Pages()->DefinitionEditor()->setText(QStringLiteral("CREATE VIEW order_totals AS SELEC broken"));
  // The broken text fails, and the queued mrNo answers the error box. The view still yields 7 and
  // exists exactly once, so the old view survives.
  boxes->queueAnswer(mrNo);  // the error box's offer to ask the assistant
  EXPECT_FALSE(main->SaveViewClick());
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT DISTINCT seven FROM order_totals")), QStringLiteral("7"));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'order_totals'")), QStringLiteral("1"));
  // The connection is out of the transaction: a later statement commits on its own.
  RunOrFail(*db, QStringLiteral("CREATE TABLE after_save (x INT)"));
  // A table created afterwards is visible, which shows no transaction was left open on the
  // connection.
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'after_save'")), QStringLiteral("1"));

  // "Reload" shows the view as it is in the database.
  Pages()->ReloadViewButton()->click();
  // Reload replaces the broken edit with the text read back from the database.
  EXPECT_TRUE(Pages()->DefinitionText().contains(QStringLiteral("7 AS seven")));
}

TEST_F(DefinitionPageTest, SavingAViewKeepsItsTriggers) {
  RunOrFail(*db, QStringLiteral("CREATE TABLE notes (x TEXT)"));
  RunOrFail(*db, QStringLiteral("CREATE VIEW note_view AS SELECT x FROM notes"));
  // The trigger names the view as Note_View. SQLite matches names regardless of case, so the
  // trigger still belongs to note_view and must survive the re-creation.
  RunOrFail(*db, QStringLiteral("CREATE TRIGGER note_view_insert INSTEAD OF INSERT ON Note_View BEGIN "
                                "INSERT INTO notes (x) VALUES (new.x); END"));
  // The tables list is refreshed so the view created above can be selected.
  main->RefreshTables(true);
  main->SelectTable(QStringLiteral("note_view"));
  Pages()->DefinitionEditor()->setText(QStringLiteral("CREATE VIEW note_view AS SELECT x, length(x) AS n FROM notes"));
  EXPECT_TRUE(main->SaveViewClick());
  RunOrFail(*db, QStringLiteral("INSERT INTO note_view (x) VALUES ('kept')"));
  // After the save, the insert goes through the kept trigger, and length('kept') gives 4.
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT n FROM note_view")), QStringLiteral("4"));

  // A broken text rolls back: the view and its trigger stay as they were.
  Pages()->DefinitionEditor()->setText(QStringLiteral("CREATE VIEW note_view AS SELEC x FROM notes"));
  boxes->queueAnswer(mrNo);  // the error box's offer to ask the assistant
  // The failed save rolls back: the trigger is still in sqlite_master and the view still returns
  // 4.
  EXPECT_FALSE(main->SaveViewClick());
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'note_view_insert'")),
            QStringLiteral("1"));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT n FROM note_view")), QStringLiteral("4"));
}

TEST_F(DefinitionPageTest, TheHighlighterKnowsTheTablesAndTheSelectedTablesColumns) {
  main->SelectTable(QStringLiteral("customers"));
  // After customers is selected, the highlighter's static lists hold every table and, under
  // RoutineNames, the customers columns in column order.
  EXPECT_TRUE(TSqlHighlighter::TableNames().contains(QStringLiteral("order_items")));
  EXPECT_EQ(TSqlHighlighter::RoutineNames(),
            QStringList({QStringLiteral("id"), QStringLiteral("first_name"), QStringLiteral("last_name"), QStringLiteral("email"),
                         QStringLiteral("city"), QStringLiteral("country"), QStringLiteral("created_at")}));
}

TEST_F(DefinitionPageTest, TheDatabaseSelectionSetsTheHighlighterDialect) {
  // A different dialect is set first, so the check proves that Open sets the dialect itself.
  TSqlHighlighter::SetDialect(TSqlDialect::MsSql2000);
  Open();
  EXPECT_EQ(TSqlHighlighter::Dialect(), TSqlDialect::MySql);
}

TEST_F(DefinitionPageTest, TheColumnsGridShowsATwoColumnIndexOnBothColumns) {
  // The index is created before Open so that the new window reads it.
  RunOrFail(*db, QStringLiteral("CREATE INDEX ix_full_name ON customers (last_name, first_name)"));
  Open();
  main->SelectTable(QStringLiteral("customers"));
  const TStringGrid& columns = *Pages()->ColumnsGridView()->Grid();
  const QList<QList<THeaderIconPlace>>& icons = Pages()->ColumnIcons();
  // There is one icon list per data row: grid row r maps to icons[r - 1], and row 0 is the header.
  ASSERT_EQ(icons.size(), columns.RowCount() - 1);
  QList<THeaderIcon> marks;
  for (int row = 1; row < columns.RowCount(); ++row)
    for (const THeaderIconPlace& place : icons.at(row - 1))
      if (place.y == 5) marks << place.icon;
  // The index is on (last_name, first_name). In grid order, first_name comes first and gets the
  // later-column mark, then last_name gets the first-column mark.
  EXPECT_EQ(marks, (QList<THeaderIcon>{THeaderIcon::IndexLaterColumn, THeaderIcon::IndexFirstColumn}));  // first_name, then last_name
}

TEST_F(DefinitionPageTest, ANameHoldingAnAmpersandShowsAsItIs) {
  // SQLite accepts backquoted identifiers, which lets the name hold an ampersand.
  RunOrFail(*db, QStringLiteral("CREATE TABLE `a&b` (x INT)"));
  main->RefreshTables(true);
  main->SelectTable(QStringLiteral("a&b"));
  EXPECT_EQ(Pages()->NameLabel()->text(), QStringLiteral("a&b"));
  // The plain-text format shows the name exactly as stored, and nothing in the label starts out
  // selected.
  EXPECT_EQ(Pages()->NameLabel()->textFormat(), Qt::PlainText);
  EXPECT_FALSE(Pages()->NameLabel()->hasSelectedText());
}
} // namespace
