// SPDX-License-Identifier: GPL-3.0-or-later
// The schema browser on a real PostgreSQL schema: overloaded functions listed apart with
// their own definitions, a procedure with an INOUT argument, a trigger with its table; calls
// that run; routine, trigger and view saves, each in one transaction, so a failed save
// leaves the old object.
#include "ui/main/TMain.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/TFunction.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/TSql.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/DemoShopWindow.h"
#include "ui/main/QueryTabPage.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TSchemaCommands.h"
#include "ui/main/TSchemaPopup.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QPushButton>
#include <QTabWidget>

namespace {
// Fixture for the PostgreSQL schema tests; Build makes the schema, Column reads a grid column, and
// ExecCall runs what Exec produced.
class SchemaBrowserPostgresTest : public TLiveSchemaSeamsTest {
protected:
  // Builds two overloads of area, a procedure, a trigger function and a trigger on orders. trg_fn
  // is created before the trigger that calls it, and the rows go into orders before the trigger
  // exists.
  static void Build(TDb& record) {
    // p_log adds one to its INOUT total on each call, so a call with 41 returns 42.
    const char* const logProcedure =
        "CREATE PROCEDURE p_log(IN n text, INOUT total integer) LANGUAGE plpgsql AS "
        "$$BEGIN INSERT INTO log_lines (txt) VALUES (n); total := total + 1; END$$";
    for (const char* statement :
         {"CREATE TABLE orders (id int PRIMARY KEY, qty int)", "CREATE TABLE log_lines (id serial PRIMARY KEY, txt text)",
          "INSERT INTO orders VALUES (1, 10), (2, 20)", "CREATE VIEW v AS SELECT id FROM orders",
          "CREATE FUNCTION area(w integer) RETURNS integer LANGUAGE sql AS 'SELECT w * w'",
          "CREATE FUNCTION area(w integer, h integer) RETURNS integer LANGUAGE sql AS 'SELECT w * h'",
          logProcedure,
          "CREATE FUNCTION trg_fn() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN NEW.qty := coalesce(NEW.qty, 0); RETURN NEW; END$$",
          "CREATE TRIGGER trg_orders BEFORE INSERT ON orders FOR EACH ROW EXECUTE FUNCTION trg_fn()"})
      RunOrFail(record, QString::fromLatin1(statement));
  }
  // Collects one column's cells from row 1 to the last row, leaving out row 0.
  static QStringList Column(const TStringGrid& grid, int col) {
    QStringList cells;
    for (int r = 1; r < grid.RowCount(); ++r) cells << grid.Cell(col, r);
    return cells;
  }
  // "Exec" on the selected routine, then its call run with the parameters' values: the
  // call's text, " = " and the first field of the first row.
  static QString ExecCall(TMain& main, const QList<std::pair<const char*, const char*>>& values) {
    // Opens the call for the selected routine in a new query tab, as the popup's Exec does.
    main.RunSchemaItem(TSchemaItem::ExecRoutine);
    const QString call = main.QueryTabs()->Tab(main.QueryTabs()->Numbers().last())->EditorText();
    // sql, a member of the base fixture, runs the call text; each :name parameter is set as a
    // string from values, and then the first field of the first row is read.
    sql.SetText(call);
    for (const auto& [name, value] : values) sql.ParamByName(QString::fromUtf8(name)).SetAsString(QString::fromUtf8(value));
    sql.Open();
    // For example, area with w=3 and h=4 gives "SELECT \"area\"(:w, :h) = 12".
    return call + QStringLiteral(" = ") + sql.Fields(0).AsString();
  }
};

TEST_F(SchemaBrowserPostgresTest, OverloadsAreRowsOfTheirOwnWithTheirDefinitionsAndCalls) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  Build(*fresh.record);
  TMain main;
  TDb* db = OpenServerShop(main, PostgresRecord(server, fresh.name));
  // The Functions tab is shown for this connection.
  EXPECT_TRUE(main.MainPages()->isTabVisible(main.MainPages()->indexOf(main.FunctionsPage())));
  main.MainPages()->setCurrentWidget(main.FunctionsPage());
  const TStringGrid& grid = main.FunctionsPage()->Grid();
  // Each overload is a row of its own, named with its argument list, so the two area rows can be
  // told apart; the trigger row is named without an argument list.
  EXPECT_EQ(Column(grid, 1), (QStringList{"area(w integer)", "area(w integer, h integer)", "p_log(IN n text, INOUT total integer)",
                                          "trg_fn()", "trg_orders"}));
  EXPECT_EQ(Column(grid, 2), (QStringList{"FUNCTION", "FUNCTION", "PROCEDURE", "FUNCTION", "TRIGGER"}));

  // Selection goes by the full signature, not by the bare name.
  SelectRoutineRow(main, QStringLiteral("area(w integer, h integer)"));
  ASSERT_NE(main.GetSelectedFunction(), nullptr);
  QString shown = main.FunctionsPage()->Editor()->text();
  // The definition is the overload's own text, qualified by the schema's name.
  EXPECT_TRUE(shown.startsWith(QStringLiteral("CREATE OR REPLACE FUNCTION ") + fresh.name + QStringLiteral(".area(w integer, h integer)")))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("SELECT w * h"))) << shown.toStdString();
  ASSERT_TRUE(main.PrepareSchemaPopup(TSchemaMenu::Functions));
  // 3 × 4 = 12.
  EXPECT_EQ(ExecCall(main, {{"w", "3"}, {"h", "4"}}), QStringLiteral("SELECT \"area\"(:w, :h) = 12"));

  SelectRoutineRow(main, QStringLiteral("area(w integer)"));
  // The one-argument overload shows its own body, not the one shown before.
  EXPECT_TRUE(main.FunctionsPage()->Editor()->text().contains(QStringLiteral("SELECT w * w")));

  // A procedure's call: an INOUT argument takes its value and comes back as a row.
  SelectRoutineRow(main, QStringLiteral("p_log(IN n text, INOUT total integer)"));
  // The INOUT value 41 comes back as 42, and the IN value, quote included, is logged.
  EXPECT_EQ(ExecCall(main, {{"n", "it's"}, {"total", "41"}}), QStringLiteral("CALL \"p_log\"(:n, :total) = 42"));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT txt FROM log_lines")), QStringLiteral("it's"));

  SelectRoutineRow(main, QStringLiteral("trg_orders"));
  shown = main.FunctionsPage()->Editor()->text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("CREATE TRIGGER trg_orders BEFORE INSERT ON ")) && shown.contains(QStringLiteral("trg_fn()")))
      << shown.toStdString();
  // A trigger row knows its table, and that table's Triggers tab counts it.
  EXPECT_EQ(main.GetSelectedFunction()->TableName, QStringLiteral("orders"));
  main.SelectTable(QStringLiteral("orders"));
  TTablePages* pages = main.TablesPage()->Pages();
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->TriggersPage())), QStringLiteral("Triggers (1)"));
}

TEST_F(SchemaBrowserPostgresTest, RoutineAndTriggerSavesRunInATransaction) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  Build(*fresh.record);
  TMain main;
  TDb* db = OpenServerShop(main, PostgresRecord(server, fresh.name));
  SelectRoutineRow(main, QStringLiteral("area(w integer, h integer)"));
  TFunctionsPage* page = main.FunctionsPage();
  ASSERT_NE(main.GetSelectedFunction(), nullptr);
  const QString old = page->Editor()->text();

  // The appended words make the statement fail.
  page->Editor()->setText(old + QStringLiteral(" broken here"));
  boxes->queueAnswer(mrNo);  // the error box's offer to ask the assistant
  // A failed save returns false after asking its one question, restores the editor text, and
  // leaves no transaction open on the catalog runner.
  EXPECT_FALSE(main.SaveFunctionClick());
  EXPECT_EQ(questions, QStringList({QStringLiteral("Save function area")}));
  EXPECT_EQ(page->Editor()->text(), old);
  EXPECT_EQ(db->CatalogRunner().InTransaction(), 0);

  QString changed = old;
  changed.replace(QStringLiteral("SELECT w * h"), QStringLiteral("SELECT w * h + 1"));
  ASSERT_NE(changed, old);
  page->Editor()->setText(changed);
  EXPECT_TRUE(main.SaveFunctionClick());
  // The new body gives 2 × 3 + 1 = 7.
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT area(2, 3)")), QStringLiteral("7"));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT area(2)")), QStringLiteral("4"));  // the other overload as it was

  // A trigger is dropped and made again in one go; a broken text keeps the old one.
  SelectRoutineRow(main, QStringLiteral("trg_orders"));
  const QString trigger = page->Editor()->text();
  // The copy keeps trigger unchanged, since QString::replace changes the string it is called on
  // and the original text is needed again below.
  page->Editor()->setText(QString(trigger).replace(QStringLiteral("trg_fn()"), QStringLiteral("no_such_fn()")));
  // Answers the error box for the failed trigger save.
  boxes->queueAnswer(mrNo);
  EXPECT_FALSE(main.SaveFunctionClick());
  const QString triggers = QStringLiteral("SELECT pg_get_triggerdef(oid) FROM pg_trigger WHERE tgname = 'trg_orders'");
  // The drop and the failed create ran in one transaction, so the old definition, still calling
  // trg_fn, is in place.
  EXPECT_TRUE(FirstColumn(*db, triggers).contains(QStringLiteral("trg_fn()")));
  // A valid change is saved, and the stored definition shows the new event list.
  page->Editor()->setText(QString(trigger).replace(QStringLiteral("BEFORE INSERT"), QStringLiteral("BEFORE INSERT OR UPDATE")));
  EXPECT_TRUE(main.SaveFunctionClick());
  EXPECT_TRUE(FirstColumn(*db, triggers).contains(QStringLiteral("BEFORE INSERT OR UPDATE"))) << FirstColumn(*db, triggers).toStdString();
}

TEST_F(SchemaBrowserPostgresTest, AViewSavesAsCreateOrReplaceAndAFailedSaveLeavesTheOldView) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  Build(*fresh.record);
  TMain main;
  TDb* db = OpenServerShop(main, PostgresRecord(server, fresh.name));
  main.SelectTable(QStringLiteral("v"));
  TTablePages* pages = main.TablesPage()->Pages();
  ASSERT_EQ(pages->currentWidget(), pages->DefinitionPage());
  // PostgreSQL's text shows the name without quotes, and the save button is visible.
  EXPECT_TRUE(pages->DefinitionText().startsWith(QStringLiteral("CREATE OR REPLACE VIEW v AS"))) << pages->DefinitionText().toStdString();
  EXPECT_FALSE(pages->SaveViewButton()->isHidden());

  // The first statement would change the view; the second fails, and the view stays.
  pages->DefinitionEditor()->setText(
      QStringLiteral("CREATE OR REPLACE VIEW v AS\nSELECT id, id * 2 AS twice FROM orders;\nSELECT * FROM no_such_table;"));
  boxes->queueAnswer(mrNo);
  EXPECT_FALSE(main.SaveViewClick());
  EXPECT_EQ(questions, QStringList({QStringLiteral("Save view v")}));
  // v still has only its id column, and no transaction is left open.
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                                            "AND table_name = 'v'")),
            QStringLiteral("1"));
  EXPECT_EQ(db->CatalogRunner().InTransaction(), 0);

  // The same first statement on its own succeeds: ids 1 and 2 give "2|4", and the definition is
  // read again.
  pages->DefinitionEditor()->setText(QStringLiteral("CREATE OR REPLACE VIEW v AS\nSELECT id, id * 2 AS twice FROM orders;"));
  EXPECT_TRUE(main.SaveViewClick());
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT twice FROM v ORDER BY id")), QStringLiteral("2|4"));
  EXPECT_TRUE(pages->DefinitionText().contains(QStringLiteral("twice"))) << pages->DefinitionText().toStdString();
}
} // namespace
