// SPDX-License-Identifier: GPL-3.0-or-later
// The schema browser on a real MariaDB database with a table, a view, procedures, a
// function and a trigger: the filtered selection, favourites, a view's definition saved
// again, a routine save that fails, calls made from pasted values, and "Exec".
#include "ui/main/TMain.h"

#include "catalog/DbTestRecords.h"
#include "catalog/HighlightMark.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/TFunction.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "query/TrunSql.h"
#include "query/widgets/TTextSearchDialog.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/DemoShopWindow.h"
#include "ui/main/QueryTabPage.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TSchemaCommands.h"
#include "ui/main/TSchemaPopup.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Fixture over TLiveSchemaSeamsTest; its members boxes, questions and clipboard are where the
// tests read the message boxes shown, the questions asked before a statement runs, and the pasted
// text they set up.
class SchemaBrowserMariaDbTest : public TLiveSchemaSeamsTest {
protected:
  // Runs the statements in this order, so orders exists before the rows, the view and the trigger
  // that name it. The trigger body changes nothing; it is there so that a routine's text contains
  // "orders", which the search tests below look for.
  void Build(TDb& record) {
    for (const char* statement :
         {"CREATE TABLE orders (id INT PRIMARY KEY)", "CREATE TABLE customer_orders (id INT PRIMARY KEY, note VARCHAR(40))",
          "CREATE TABLE log_lines (id INT AUTO_INCREMENT PRIMARY KEY, txt VARCHAR(100))",
          "INSERT INTO orders VALUES (1), (2)", "CREATE VIEW v AS SELECT id FROM orders",
          "CREATE PROCEDURE p_log(IN n VARCHAR(100)) INSERT INTO log_lines (txt) VALUES (n)",
          "CREATE PROCEDURE p_two(IN a INT, IN b INT) SELECT a + b",
          "CREATE FUNCTION f_double(x INT) RETURNS INT DETERMINISTIC RETURN x * 2",
          "CREATE TRIGGER trg_orders BEFORE INSERT ON orders FOR EACH ROW SET NEW.id = NEW.id"})
      RunOrFail(record, QString::fromLatin1(statement));
  }
  // Builds a MariaDB record for the fresh database's name and opens it in the window, returning
  // the TDb the window then uses for its catalog.
  static TDb* Open(TMain& main, const TMariaDbTestServer& server, const TFreshMariaDb& fresh) {
    return OpenServerShop(main, MariaDbRecord(server, fresh.name));
  }
  // Thin wrapper so the tests read alike; SelectRoutineRow does the work.
  static void SelectRoutine(TMain& main, const QString& name) { SelectRoutineRow(main, name); }
};

TEST_F(SchemaBrowserMariaDbTest, AfterFilteringTheSelectedTableIsRightAndAFavouriteIsKept) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Build(*fresh.record);
  TMain main;
  TDb* db = Open(main, server, fresh);
  TTablesPage* page = main.TablesPage();
  // The filter ignores letter case and matches parts of names, so "ORDERS" keeps both
  // customer_orders and orders.
  page->SearchBox()->setText(QStringLiteral("ORDERS"));
  EXPECT_EQ(main.srchTableFound, 2);  // customer_orders, orders
  // Column 1, on the row that holds orders, makes orders the selected table.
  page->Grid().SetCurrent(1, page->RowOfName(QStringLiteral("orders")));
  ASSERT_NE(main.GetSelectedTable(), nullptr);
  EXPECT_EQ(main.GetSelectedTable()->Name, QStringLiteral("orders"));
  // A name in backquotes matches only that whole name, so orders drops out of the grid and the
  // selection is cleared with it.
  page->SearchBox()->setText(QStringLiteral("`customer_orders`"));
  EXPECT_EQ(main.srchTableFound, 1);
  EXPECT_EQ(main.GetSelectedTable(), nullptr);  // orders is hidden now
  // A comma-separated list of quoted names shows each of them; orders is visible again and becomes
  // the selected table once more.
  page->SearchBox()->setText(QStringLiteral("`v`, `orders`"));
  EXPECT_EQ(main.srchTableFound, 2);
  EXPECT_EQ(main.GetSelectedTable()->Name, QStringLiteral("orders"));

  // A click in column 0 marks the table as a favourite; the mark is stored under "DB_CELL" with
  // the database id and the table name.
  emit page->GridView()->cellClicked(0, page->RowOfName(QStringLiteral("orders")));
  EXPECT_TRUE(ReadHighlightMark(QStringLiteral("DB_CELL"), db->id, QStringLiteral("orders")));
  // The mark must outlive a fresh read of the table list: orders keeps highlighting and v, which
  // was never clicked, stays without it.
  main.RefreshTables(true);  // the table list read again from the server
  EXPECT_TRUE(db->GetTableByName(QStringLiteral("orders"))->highlighting);
  EXPECT_FALSE(db->GetTableByName(QStringLiteral("v"))->highlighting);
}

TEST_F(SchemaBrowserMariaDbTest, SearchesFindRoutinesByTheirTextAndTablesByColumn) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Build(*fresh.record);
  TMain main;
  Open(main, server, fresh);
  // "ORD" is a part of "orders" in the trigger's text, not a whole word of any routine.
  ASSERT_TRUE(main.SearchRoutines(QStringLiteral("ORD"), false));
  // A hit switches to the Functions page and narrows its filter to the routine that matched,
  // quoted as a whole name.
  EXPECT_EQ(main.MainPages()->currentWidget(), main.FunctionsPage());
  EXPECT_EQ(main.FunctionsPage()->SearchBox()->text(), QStringLiteral("`trg_orders`"));
  ASSERT_NE(main.GetSelectedFunction(), nullptr);
  EXPECT_EQ(main.GetSelectedFunction()->Name, QStringLiteral("trg_orders"));
  // The word is also handed to the editor's search panel, so the hit is marked in the routine's
  // text.
  EXPECT_EQ(main.FunctionsPage()->Editor()->searchPanel()->GetSearchText(), QStringLiteral("ORD"));
  // With the second argument true, only whole words count. "ORD" then matches nothing, the call
  // returns false, a box reports it, and the filter from the earlier search is left as it was.
  EXPECT_FALSE(main.SearchRoutines(QStringLiteral("ORD"), true));
  ASSERT_FALSE(boxes->shown.isEmpty());
  EXPECT_EQ(boxes->shown.constLast().text, QStringLiteral("Search string \"ORD\" not found."));
  EXPECT_EQ(main.FunctionsPage()->SearchBox()->text(), QStringLiteral("`trg_orders`"));
  // "log_lines" is a whole word in p_log's insert, so the filter moves to p_log.
  ASSERT_TRUE(main.SearchRoutines(QStringLiteral("log_lines"), true));
  EXPECT_EQ(main.FunctionsPage()->SearchBox()->text(), QStringLiteral("`p_log`"));

  // Tables and the view with "note" or "ID", any letter case.
  ASSERT_TRUE(main.SearchTablesWithColum(false, QStringLiteral("NOTE")));
  // Only customer_orders has a column named note.
  EXPECT_EQ(main.TablesPage()->SearchBox()->text(), QStringLiteral("`customer_orders`"));
  ASSERT_TRUE(main.SearchTablesWithColum(false, QStringLiteral("id")));
  // The view's column counts as well, and lower-case "id" also matches "ID", giving 4 names.
  EXPECT_EQ(main.srchTableFound, 4);  // customer_orders, log_lines, orders, v
}

TEST_F(SchemaBrowserMariaDbTest, AViewShowsAsCreateOrReplaceAndSavesAgain) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Build(*fresh.record);
  TMain main;
  TDb* db = Open(main, server, fresh);
  // Selecting a view opens its definition page and puts its name in the label.
  main.SelectTable(QStringLiteral("v"));
  TTablePages* pages = main.TablesPage()->Pages();
  ASSERT_EQ(pages->currentWidget(), pages->DefinitionPage());
  EXPECT_EQ(pages->NameLabel()->text(), QStringLiteral("v"));
  const QString shown = pages->DefinitionText();
  // The view is shown as a statement that can run again as it stands, with the name in backquotes.
  EXPECT_TRUE(shown.startsWith(QStringLiteral("CREATE OR REPLACE VIEW `v`"))) << shown.toStdString();
  // Unlike a table's script, a view's text is editable and has its own save button.
  EXPECT_FALSE(pages->DefinitionEditor()->isReadOnly());
  EXPECT_FALSE(pages->SaveViewButton()->isHidden());

  // CRLF line ends in the text must not stop the statement from running.
  pages->DefinitionEditor()->setText(QStringLiteral("CREATE OR REPLACE VIEW `v` AS\r\nSELECT id, id * 2 AS twice FROM orders"));
  pages->SaveViewButton()->click();
  // The save asks exactly one question before it runs.
  EXPECT_EQ(questions, QStringList({QStringLiteral("Save view v")}));
  // FirstColumn joins the rows with '|': orders holds ids 1 and 2, so twice gives "2|4".
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT twice FROM v ORDER BY id")), QStringLiteral("2|4"));
  // After the save the definition is read again from the server, so the new column shows.
  EXPECT_TRUE(pages->DefinitionText().contains(QStringLiteral("twice"))) << pages->DefinitionText().toStdString();

  // A table's script is only read.
  main.SelectTable(QStringLiteral("orders"));
  // Switching to a table turns the same editor read-only and hides the save button.
  EXPECT_TRUE(pages->DefinitionEditor()->isReadOnly());
  EXPECT_TRUE(pages->SaveViewButton()->isHidden());
  EXPECT_TRUE(pages->DefinitionText().startsWith(QStringLiteral("CREATE TABLE `orders`")));
}

TEST_F(SchemaBrowserMariaDbTest, ARoutineSaveThatFailsPutsTheOldTextBack) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Build(*fresh.record);
  TMain main;
  TDb* db = Open(main, server, fresh);
  SelectRoutine(main, QStringLiteral("p_log"));
  TFunctionsPage* page = main.FunctionsPage();
  ASSERT_NE(main.GetSelectedFunction(), nullptr);
  // Both the editor text and the catalog's Definition are kept so that the rollback of each can be
  // checked after the failed save.
  const QString old = page->Editor()->text();
  const QString oldDefinition = main.GetSelectedFunction()->Definition;
  EXPECT_FALSE(page->Editor()->isReadOnly());

  // The appended words make the statement fail on the server.
  page->Editor()->setText(old + QStringLiteral(" broken here"));
  boxes->queueAnswer(mrNo);  // the error box's offer to ask the assistant
  page->SaveButton()->click();
  // The failing save still asks its one question first; afterwards the editor and the Definition
  // are both back to the old text.
  EXPECT_EQ(questions, QStringList({QStringLiteral("Save procedure p_log")}));
  EXPECT_EQ(page->Editor()->text(), old);
  EXPECT_EQ(main.GetSelectedFunction()->Definition, oldDefinition);

  QString changed = old;
  changed.replace(QStringLiteral("VALUES (n)"), QStringLiteral("VALUES (UPPER(n))"));
  // Guards the replace: if "VALUES (n)" were not in the text, the save below would store unchanged
  // text and the check on UPPER would fail for the wrong reason.
  ASSERT_NE(changed, old);
  page->Editor()->setText(changed);
  // No answer is queued here because a save that works shows no error box.
  EXPECT_TRUE(main.SaveFunctionClick());
  RunOrFail(*db, QStringLiteral("CALL p_log('abc')"));
  // The new body runs: 'abc' is stored as "ABC".
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT txt FROM log_lines")), QStringLiteral("ABC"));
}

TEST_F(SchemaBrowserMariaDbTest, PastedLinesBecomeOneCallEachOnAOneParameterRoutine) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Build(*fresh.record);
  TMain main;
  TDb* db = Open(main, server, fresh);
  SelectRoutine(main, QStringLiteral("p_log"));
  ASSERT_EQ(main.GetSelectedFunction()->Name, QStringLiteral("p_log"));
  // Three values with CRLF ends and a trailing CRLF; the empty piece after the last break yields
  // no call.
  clipboard->setText(QStringLiteral("it's\r\nc:\\dir\r\nplain\r\n"));
  ASSERT_TRUE(main.PasteFunctionCalls());
  const QString text = main.QueryTabs()->Tab(main.QueryTabs()->Numbers().last())->EditorText();
  // The quote in it's is doubled and the backslash in c:\dir is doubled. Each call is followed by
  // a GO line, calls are separated by a blank line, and nothing follows the last GO.
  EXPECT_EQ(text, QStringLiteral("call `p_log`('it''s')\r\nGO\r\n\r\ncall `p_log`('c:\\\\dir')\r\nGO\r\n\r\n"
                                 "call `p_log`('plain')\r\nGO"));
  // RunBatches runs the text batch by batch at the GO lines; log_lines numbers its rows in order,
  // so ORDER BY id returns the values as they were pasted.
  EXPECT_TRUE(TrunSql::RunBatches(text, *db));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT txt FROM log_lines ORDER BY id")), QStringLiteral("it's|c:\\dir|plain"));

  // A lone LF also splits the lines; with no trailing break there are exactly two calls.
  clipboard->setText(QStringLiteral("x\ny"));  // LF alone
  ASSERT_TRUE(main.PasteFunctionCalls());
  const QString lf = main.QueryTabs()->Tab(main.QueryTabs()->Numbers().last())->EditorText();
  EXPECT_EQ(lf, QStringLiteral("call `p_log`('x')\r\nGO\r\n\r\ncall `p_log`('y')\r\nGO"));

  // Two parameters: no call is made, no tab opens.
  const QList<int> before = main.QueryTabs()->Numbers();
  SelectRoutine(main, QStringLiteral("p_two"));
  ASSERT_EQ(main.GetSelectedFunction()->Name, QStringLiteral("p_two"));
  // p_two takes two parameters, so one pasted value per line can't fill a call: the method returns
  // false, no tab opens, and the last tab still holds the LF calls.
  EXPECT_FALSE(main.PasteFunctionCalls());
  EXPECT_EQ(main.QueryTabs()->Numbers(), before);
  EXPECT_EQ(main.QueryTabs()->Tab(before.last())->EditorText(), lf);
}
} // namespace

namespace {
TEST_F(SchemaBrowserMariaDbTest, GoingToARoutineLoadsTheListShowsItsRowAndFindsTheWord) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Build(*fresh.record);
  TMain main;
  Open(main, server, fresh);
  main.SelectTable(QStringLiteral("orders"));
  // The Functions page has not been filled yet after only a table was shown; SelectFunction must
  // load it first.
  EXPECT_FALSE(main.FunctionsPage()->Loaded());
  // Both the name and the search word carry a suffix after 'ˇ'; the routine found is still p_log
  // and one line of its text matches, so the suffixes take no part in either match.
  EXPECT_TRUE(main.SelectFunction(QString::fromUtf8("p_logˇ3"), QString::fromUtf8("log_linesˇx")));
  EXPECT_EQ(main.MainPages()->currentWidget(), main.FunctionsPage());
  ASSERT_NE(main.GetSelectedFunction(), nullptr);
  EXPECT_EQ(main.GetSelectedFunction()->Name, QStringLiteral("p_log"));
  EXPECT_EQ(main.FunctionsPage()->Editor()->SearchLines().size(), 1);
  TTablePages* pages = main.TablesPage()->Pages();
  // Selecting orders filled its triggers tab, whose title carries the count of triggers.
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->TriggersPage())), QStringLiteral("Triggers (1)"));

  main.FunctionsPage()->SearchBox()->setText(QStringLiteral("f_"));  // hides p_log
  // Selecting by name still succeeds after the filter has hidden the row.
  EXPECT_TRUE(main.SelectFunction(QStringLiteral("p_log")));
  EXPECT_EQ(main.GetSelectedFunction()->Name, QStringLiteral("p_log"));
  // An unknown name returns false.
  EXPECT_FALSE(main.SelectFunction(QStringLiteral("nothing")));
}
} // namespace

namespace {
// Reads the editor of the last tab in Numbers(), which these tests take to be the tab the last
// command opened.
QString LastQueryTab(TMain& main) { return main.QueryTabs()->Tab(main.QueryTabs()->Numbers().last())->EditorText(); }

// "Exec" from the menu and by a double click: a routine's call in a query tab; a trigger
// leads to its table's "Triggers" page even when the table search hides the table, and a
// double click there leads back to the trigger on the "Functions" page.
TEST_F(SchemaBrowserMariaDbTest, ExecOpensTheCallAndATriggerIsFoundBothWays) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Build(*fresh.record);
  TMain main;
  Open(main, server, fresh);
  SelectRoutine(main, QStringLiteral("p_two"));
  // The popup is prepared for the selected routine before its actions are read; for a procedure,
  // Exec is shown.
  ASSERT_TRUE(main.PrepareSchemaPopup(TSchemaMenu::Functions));
  EXPECT_TRUE(main.SchemaPopup(TSchemaMenu::Functions)->Action(TSchemaItem::ExecRoutine)->isVisible());
  main.RunSchemaItem(TSchemaItem::ExecRoutine);
  // A procedure becomes a "call" with one named parameter for each argument, in the declared
  // order.
  EXPECT_EQ(LastQueryTab(main), QStringLiteral("call `p_two`(:a, :b)"));
  SelectRoutine(main, QStringLiteral("f_double"));
  // A double click on the current row does the same as Exec; a function is wrapped in "select"
  // instead of "call".
  emit main.FunctionsPage()->GridView()->cellDoubleClicked(1, main.FunctionsPage()->Grid().CurrentRow());
  EXPECT_EQ(LastQueryTab(main), QStringLiteral("select `f_double`(:x)"));

  main.MainPages()->setCurrentWidget(main.TablesPage());
  main.TablesPage()->SearchBox()->setText(QStringLiteral("customer"));
  // The filter "customer" hides orders, which is the trigger's table.
  ASSERT_FALSE(main.TablesPage()->Grid().RowVisible(main.TablesPage()->RowOfName(QStringLiteral("orders"))));
  SelectRoutine(main, QStringLiteral("trg_orders"));
  // Counted so the check below can show that Exec on a trigger opens no tab.
  const int tabs = static_cast<int>(main.QueryTabs()->Numbers().size());
  main.SchemaCommands().ExecRoutine();
  EXPECT_EQ(static_cast<int>(main.QueryTabs()->Numbers().size()), tabs);  // no call for a trigger
  EXPECT_EQ(main.MainPages()->currentWidget(), main.TablesPage());
  // To reach the trigger's table, the tables filter is cleared, so orders is visible and selected
  // again.
  EXPECT_EQ(main.TablesPage()->SearchBox()->text(), QString());
  ASSERT_NE(main.GetSelectedTable(), nullptr);
  EXPECT_EQ(main.GetSelectedTable()->Name, QStringLiteral("orders"));
  TTablePages* pages = main.TablesPage()->Pages();
  EXPECT_EQ(pages->currentWidget(), pages->TriggersPage());
  const TStringGrid& triggers = pages->TriggersGrid();
  // Row 0 is never a data row in these grids, so a current row of at least 1 means a trigger row
  // is selected.
  ASSERT_GE(triggers.CurrentRow(), 1);
  EXPECT_EQ(triggers.Cell(1, triggers.CurrentRow()), QStringLiteral("trg_orders"));

  main.FunctionsPage()->SearchBox()->setText(QStringLiteral("p_"));  // hides the trigger
  // The way back from the triggers grid clears the Functions filter in the same way, so the hidden
  // trigger can be selected.
  emit pages->TriggersGridView()->cellDoubleClicked(1, triggers.CurrentRow());
  EXPECT_EQ(main.MainPages()->currentWidget(), main.FunctionsPage());
  EXPECT_EQ(main.FunctionsPage()->SearchBox()->text(), QString());
  ASSERT_NE(main.GetSelectedFunction(), nullptr);
  EXPECT_EQ(main.GetSelectedFunction()->Name, QStringLiteral("trg_orders"));
  EXPECT_EQ(main.FunctionsPage()->Editor()->SearchLines().size(), 1);  // "orders" as a whole word
}
} // namespace
