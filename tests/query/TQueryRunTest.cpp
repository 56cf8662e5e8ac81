// SPDX-License-Identifier: GPL-3.0-or-later
// Running a query tab's text without a window, on real SQLite and MariaDB databases:
// "GO" scripts show the last batch's rows, unfilled parameters stop the run before anything
// is sent, filled ones bind as text and are remembered, failures leave the history alone.
#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"
#include "query/TQueryRun.h"

#include "catalog/TDb.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "query/ParamValueEdit.h"
#include "query/TParameter.h"
#include "query/TQueryHistory.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The fixture shares one grid, its data view, a history and a runner between the tests and their
// helpers. C++ builds members in declaration order, so grid must stay above data, and data and
// history must stay above run.
class TQueryRunTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    // The parameter list is cleared before and after each test so a value one test remembers (such
    // as ":id" = "two") cannot fill another test's parameters.
    ParameterList().Clear();
  }
  void TearDown() override {
    ParameterList().Clear();
    TLiveCatalogTest::TearDown();
  }
  // Every test calls this before Run. The history is loaded for this database's id, so the history
  // checks only see statements run against this record.
  void Use(TDb& record) {
    db = &record;
    history.Load(db->id);
  }
  // Run can change params and listVisible. The parameter test sees the list filled and marked
  // visible after a run that stopped for parameters.
  TQueryRunOutcome Run(const QString& text) { return run.Run(db, text, params, listVisible); }
  // Column 0 holds a row marker (".") and is skipped. For the header row this gives "id|v|n", and
  // for the first data row "1|a|10".
  QString Row(int row) const {
    QStringList cells;
    for (int c = 1; c < grid.ColCount(); ++c) cells << grid.Cell(c, row);
    return cells.join(QLatin1Char('|'));
  }
  // Reads the engine-reported type of the col-th result column; columnList must not be null.
  QString TypeOf(int col) const { return QString(data.columnList->at(static_cast<size_t>(col))->dataType); }

  // The script "UPDATE", "GO", "SELECT": the SELECT's rows, the SELECT alone in the history.
  void ExpectScriptShowsTheLastBatch() {
    RunOrFail(*db, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v VARCHAR(20), n INTEGER)"));
    RunOrFail(*db, QStringLiteral("INSERT INTO t (id, v, n) VALUES (1, 'a', 10), (2, 'b', NULL)"));
    const QString select = QStringLiteral("SELECT id, v, n FROM t ORDER BY id");
    // Only the batch after "GO" reaches the grid, so v = 'z' in row 2 proves the UPDATE ran first.
    EXPECT_EQ(Run(QStringLiteral("UPDATE t SET v = 'z' WHERE id = 2\r\nGO\r\n") + select), TQueryRunOutcome::Rows);
    EXPECT_EQ(run.RowCount(), 2);
    // One fixed header row plus the two selected rows.
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(Row(0), QStringLiteral("id|v|n"));
    EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("."));
    EXPECT_EQ(Row(1), QStringLiteral("1|a|10"));
    // A NULL cell shows the nullV text, not an empty string.
    EXPECT_EQ(Row(2), QStringLiteral("2|z|") + nullV);
    EXPECT_TRUE(data.GridVisible());
    ASSERT_NE(data.columnList, nullptr);
    EXPECT_EQ(data.columnList->size(), 3u);
    EXPECT_NE(TypeOf(0), TypeOf(1));  // the number column is typed apart from the text column
    // The history holds the last batch alone, not the UPDATE or the whole script.
    EXPECT_EQ(history.Items(), QStringList{select});
    EXPECT_EQ(run.LastStatement(), select);
    EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("Selected rows: 2")));
  }

  // ":id" before the list shows: nothing runs; then the filled value runs and is kept. A
  // strictly typed engine compares the number column as text (`idAsText`).
  void ExpectParametersFilledFirst(const QString& idAsText = QStringLiteral("id")) {
    RunOrFail(*db, QStringLiteral("CREATE TABLE p (id INTEGER, v VARCHAR(40))"));
    RunOrFail(*db, QStringLiteral("INSERT INTO p VALUES (1, 'one'), (2, 'two')"));
    const QString text = QStringLiteral("SELECT v FROM p WHERE ") + idAsText + QStringLiteral(" = :id OR v = :id");
    // The log row count is taken so the check after the refused run can prove no statement was
    // logged or sent.
    const int logRows = Log().RowCount();
    // Answers the "Fill parameters." box.
    boxes->queueAnswer(mrOk);
    EXPECT_EQ(Run(text), TQueryRunOutcome::FillParameters);
    EXPECT_TRUE(listVisible);
    // ":id" appears twice in the text but is listed once.
    ASSERT_EQ(params.size(), 1);
    EXPECT_EQ(params[0].key, QStringLiteral(":id"));
    EXPECT_EQ(run.Unfilled(), QStringList{QStringLiteral(":id")});
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].text, QStringLiteral("Fill parameters."));
    EXPECT_EQ(Log().RowCount(), logRows);  // nothing was sent
    EXPECT_TRUE(history.Items().isEmpty());

    // The value is typed as "'two'" with quotes; the remembered value read back below is "two"
    // without them.
    ApplyParamValueEdit(params, 0, QString(), QStringLiteral("'two'"));
    EXPECT_EQ(Run(text), TQueryRunOutcome::Rows);
    EXPECT_EQ(run.RowCount(), 1);
    EXPECT_EQ(Row(1), QStringLiteral("two"));
    EXPECT_EQ(history.Items(), QStringList{text});

    // The value survives a restart of the program.
    ParameterList().Clear();
    // Reloads the list from its stored form, as a program start would, and then fills fresh rows
    // from the text's parameters.
    TParameter::loadParamList();
    TParamRows fresh;
    TParameter::FillByQuery(text, fresh);
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_EQ(fresh[0].value, QStringLiteral("two"));
  }

  TDb* db = nullptr;
  TStringGrid grid;
  TData data{grid};
  TQueryHistory history;
  TQueryRun run{data, history};
  TParamRows params;
  bool listVisible = false;
};

// Each test gets a new SQLite file in a temporary directory.
class TQueryRunSqliteTest : public TQueryRunTest {
protected:
  void SetUp() override {
    TQueryRunTest::SetUp();
    record = SqliteRecord(dir.filePath(QStringLiteral("query.db")));
    Use(*record);
  }
  // Members are destroyed in reverse order, so record (declared below) goes before dir removes the
  // folder.
  QTemporaryDir dir;
  std::unique_ptr<TDb> record;
};

TEST_F(TQueryRunSqliteTest, AScriptShowsTheLastBatchAndTheHistoryGetsIt) { ExpectScriptShowsTheLastBatch(); }

TEST_F(TQueryRunSqliteTest, UnfilledParametersAreListedBeforeAnythingRuns) { ExpectParametersFilledFirst(); }

TEST_F(TQueryRunSqliteTest, AStatementWithoutAResultSetReportsExecuted) {
  RunOrFail(*db, QStringLiteral("CREATE TABLE e (id INTEGER)"));
  EXPECT_EQ(Run(QStringLiteral("INSERT INTO e VALUES (1)")), TQueryRunOutcome::Executed);
  EXPECT_EQ(run.RowCount(), 0);
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT id FROM e")), QStringLiteral("1"));
  EXPECT_EQ(history.Items(), QStringList{QStringLiteral("INSERT INTO e VALUES (1)")});
}

TEST_F(TQueryRunSqliteTest, AFailureEndsTheRunAndLeavesTheHistory) {
  history.Add(QStringLiteral("SELECT 1"));
  // Declines the error box's offer, so the run ends with Failed and shows exactly one box.
  boxes->queueAnswer(mrNo);  // do not ask the assistant
  EXPECT_EQ(Run(QStringLiteral("SELECT * FROM no_such_table")), TQueryRunOutcome::Failed);
  EXPECT_EQ(history.Items(), QStringList{QStringLiteral("SELECT 1")});
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown[0].text.contains(QStringLiteral("no_such_table")));
}

TEST_F(TQueryRunSqliteTest, AShownListIsRefilledFromTheText) {
  // With the list shown, the stale ":gone" row is replaced by the text's ":a". Its value "7" comes
  // from the remembered parameter set just before.
  listVisible = true;
  params = {{QStringLiteral(":gone"), QStringLiteral("1")}};
  TParameter::changeParameter(QStringLiteral(":a"), QStringLiteral("7"));
  EXPECT_EQ(Run(QStringLiteral("SELECT :a AS x")), TQueryRunOutcome::Rows);
  ASSERT_EQ(params.size(), 1);
  EXPECT_EQ(params[0].key, QStringLiteral(":a"));
  EXPECT_EQ(Row(1), QStringLiteral("7"));
}

// Builds 30000 rows, each with a 200-character zero-padded field.
TEST_F(TQueryRunSqliteTest, ALargeResultFillsTheGridAndLeavesTheRunnerEmpty) {
  const QString text = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30000) "
                                      "SELECT x, printf('%0200d', x) AS padded FROM n");
  EXPECT_EQ(Run(text), TQueryRunOutcome::Rows);
  EXPECT_EQ(run.RowCount(), 30000);
  ASSERT_EQ(grid.RowCount(), 30001);
  EXPECT_EQ(Row(0), QStringLiteral("x|padded"));
  // printf('%0200d', 30000) gives 195 zeros followed by the 5 digits "30000".
  EXPECT_EQ(Row(30000), QStringLiteral("30000|") + QString(195, QLatin1Char('0')) + QStringLiteral("30000"));
  // The row counter groups thousands with a space: "30 000 / 30 000".
  EXPECT_EQ(data.RowsText(), QStringLiteral("30 000 / 30 000"));
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("Selected rows: 30000")));
  EXPECT_EQ(history.Items(), QStringList{text});
  // After the grid is filled, the catalog runner is left inactive and holds no rows, so the result
  // is not kept twice.
  EXPECT_FALSE(db->CatalogRunner().Active());
  EXPECT_EQ(db->CatalogRunner().Result().RowCount(), 0);
}

// Uses the base fixture, whose db stays null, so Run reports NotConnected.
TEST_F(TQueryRunTest, WithoutAConnectionNothingRuns) {
  EXPECT_EQ(run.Run(nullptr, QStringLiteral("SELECT 1"), params, listVisible), TQueryRunOutcome::NotConnected);
}

class TQueryRunMariaDbTest : public TQueryRunTest {};

TEST_F(TQueryRunMariaDbTest, AScriptShowsTheLastBatchAndTheHistoryGetsIt) {
  KESTREL_REQUIRE_MARIADB(server);
  // The macro skips the test when no server is configured. Each test gets its own fresh database,
  // which lives until the end of the test.
  TFreshMariaDb fresh(server);
  Use(*fresh.record);
  ExpectScriptShowsTheLastBatch();
}

TEST_F(TQueryRunMariaDbTest, UnfilledParametersAreListedBeforeAnythingRuns) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Use(*fresh.record);
  ExpectParametersFilledFirst();
}

TEST_F(TQueryRunMariaDbTest, ALongTextParameterAndTypedColumns) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Use(*fresh.record);
  RunOrFail(*db, QStringLiteral("CREATE TABLE d (id INT, at DATETIME, day DATE, note VARCHAR(50))"));
  RunOrFail(*db, QStringLiteral("INSERT INTO d VALUES (1, '2024-03-05 14:37:52', '2024-03-05', 'x')"));
  listVisible = true;
  // Apostrophes and a backslash in the bound text come back character for character.
  TParameter::changeParameter(QStringLiteral(":p"), QStringLiteral("it's a long text with \\ and 'quotes'"));
  EXPECT_EQ(Run(QStringLiteral("SELECT id, at, day, note, :p AS p FROM d")), TQueryRunOutcome::Rows);
  // Column 5 is the parameter column, because column 0 is the row marker.
  EXPECT_EQ(grid.Cell(5, 1), QStringLiteral("it's a long text with \\ and 'quotes'"));
  EXPECT_EQ(TypeOf(1), QStringLiteral("datetime"));
  EXPECT_EQ(TypeOf(2), QStringLiteral("date"));
  EXPECT_NE(TypeOf(0), TypeOf(3));
}

class TQueryRunPostgresTest : public TQueryRunTest {};

TEST_F(TQueryRunPostgresTest, AScriptShowsTheLastBatchAndTheHistoryGetsIt) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  Use(*fresh.record);
  ExpectScriptShowsTheLastBatch();
}

TEST_F(TQueryRunPostgresTest, UnfilledParametersAreListedBeforeAnythingRuns) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  Use(*fresh.record);
  // Under strict typing, "id = :id" with a text value fails, so the number column is cast to text.
  ExpectParametersFilledFirst(QStringLiteral("id::text"));
}

TEST_F(TQueryRunPostgresTest, ABatchCastsAndDollarQuotesKeepTheirMeaning) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  Use(*fresh.record);
  listVisible = true;
  TParameter::changeParameter(QStringLiteral(":p"), QStringLiteral("it's \\ 'quoted'"));
  // "::" is a cast, ":p" the parameter, and a ";" batch runs whole with the last result shown.
  EXPECT_EQ(Run(QStringLiteral("CREATE TABLE d (id int, at timestamp, day date); INSERT INTO d VALUES (1, '2024-03-05 14:37:52', "
                               "'2024-03-05');\r\nSELECT id::text AS id, at, day, :p AS p, $$a;b$$ AS q FROM d")),
            TQueryRunOutcome::Rows);
  // The "::" cast is not taken as a parameter, and the ";" inside $$a;b$$ does not split the
  // batch.
  EXPECT_EQ(Row(1), QStringLiteral("1|2024-03-05 14:37:52|2024-03-05|it's \\ 'quoted'|a;b"));
  EXPECT_EQ(TypeOf(1), QStringLiteral("datetime"));
  EXPECT_EQ(TypeOf(2), QStringLiteral("date"));
}
} // namespace
