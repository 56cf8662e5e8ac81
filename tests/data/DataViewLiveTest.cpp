// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataViewLiveTest.h"

#include "catalog/ConnectionFolder.h"
#include "catalog/TTable.h"
#include "catalog/dialect/Paging.h"
#include "data/DataPaging.h"
#include "data/FilterStatement.h"
#include "data/QuickSearch.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/sql/TSql.h"
#include "support/RowsCounted.h"

#include <QFileInfo>
#include <QTemporaryDir>

// Creates big with 5000 rows (id, 'name N', qty as id modulo 7), an empty table and a view over
// big, using each engine's own row generator.
void TDataViewLiveTest::CreateSampleTables(TDb& db) {
  const bool mysql = db.isMySql();
  RunOrFail(db, QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(40), qty INTEGER)"));
  if (mysql)
    RunOrFail(db, QStringLiteral("INSERT INTO big (id, name, qty) SELECT seq, CONCAT('name ', seq), seq % 7 FROM seq_1_to_5000"));
  else if (db.isPostgres())
    RunOrFail(db, QStringLiteral("INSERT INTO big (id, name, qty) SELECT x, 'name ' || x, x % 7 FROM generate_series(1, 5000) AS x"));
  else
    RunOrFail(db, QStringLiteral("INSERT INTO big (id, name, qty) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                 "WHERE x < 5000) SELECT x, 'name ' || x, x % 7 FROM n"));
  RunOrFail(db, QStringLiteral("CREATE TABLE empty_t (id INTEGER PRIMARY KEY, label VARCHAR(10))"));
  RunOrFail(db, QStringLiteral("CREATE VIEW big_v AS SELECT * FROM big"));
  // Resets the cached table and column lists so later lookups find the new table and view.
  db.tables.reset();
  db.Columns.reset();
}

// Opens a table through a new TData that writes into the fixture's single grid. It loads the first
// page with no filter or ordering and checks that the total was counted. Each Open overwrites
// whatever an earlier TData put in the grid.
std::unique_ptr<TData> TDataViewLiveTest::Open(TDb& db, const QString& table) {
  auto data = std::make_unique<TData>(grid);
  TTable* t = db.GetTableByName(table);
  EXPECT_NE(t, nullptr) << table.toStdString();
  data->SetTable(&db, t);
  data->AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
  EXPECT_TRUE(RowsCounted(*data));
  return data;
}

// Each block opens its own TData on the shared grid, so grid always shows the most recently opened
// one.
void TDataViewLiveTest::RunSharedCases(TDb& db) {
  CreateSampleTables(db);
  {
    SCOPED_TRACE("empty table: one placeholder row");
    auto data = Open(db, QStringLiteral("empty_t"));
    // An empty table still gets one placeholder row marked "+" under the header, giving two rows,
    // and the grid stays visible.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("+"));
    EXPECT_EQ(CountedRowsText(*data), QStringLiteral("0 / 0"));
    EXPECT_TRUE(data->GridVisible());
    EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("id"));
  }
  {
    SCOPED_TRACE("5000 rows: a page, the auto-load row, the next pages");
    auto data = Open(db, QStringLiteral("big"));
    EXPECT_EQ(CountedRowsText(*data), QStringLiteral("5 000 / 5 000"));
    // 1002 rows are the header, 1000 data rows marked ".", and row 1001 marked "x" as the
    // auto-load row.
    ASSERT_EQ(grid.RowCount(), 1002);
    EXPECT_EQ(grid.Cell(0, 1000), QStringLiteral("."));
    EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("5000"));  // key descending by default
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("name 5000"));
    EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("id"));     // plain names after the load
    // NeedsNextPage is true for the "x" row at 1001 and false for the data row at 1000.
    EXPECT_FALSE(data->NeedsNextPage(1000));
    ASSERT_TRUE(data->NeedsNextPage(1001));
    // The marker row is replaced by the next 1000 rows, ids 4000 down to 3001, and a new marker
    // appears at 2001.
    data->LoadNextPage(1001);
    ASSERT_EQ(grid.RowCount(), 2002);
    EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("."));
    EXPECT_EQ(grid.Cell(1, 1001), QStringLiteral("4000"));
    EXPECT_EQ(grid.Cell(1, 2000), QStringLiteral("3001"));
    EXPECT_EQ(grid.Cell(0, 2001), QStringLiteral("x"));
    // The rest is loaded down to id 1, giving 5001 rows and no marker.
    data->LoadAllPages();
    ASSERT_EQ(grid.RowCount(), 5001);
    EXPECT_EQ(grid.Cell(1, 5000), QStringLiteral("1"));
    EXPECT_EQ(grid.Cell(0, 5000), QStringLiteral("."));
    EXPECT_FALSE(data->NeedsNextPage(5000));
  }
  {
    SCOPED_TRACE("a filter matching 2500 rows, recorded in the history");
    auto data = Open(db, QStringLiteral("big"));
    // The WHERE word and trailing semicolon are accepted. The history keeps the text without them,
    // with the table's default ORDER BY appended.
    QString filter = QStringLiteral("WHERE id <= 2500;");
    data->RunFilter(filter, QString(), false);
    EXPECT_EQ(CountedRowsText(*data), QStringLiteral("2 500 / 5 000"));
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("2500"));
    // 2500 of 5000 rows match, so a marker still follows the first 1000 rows. Loading all pages
    // gives 2500 rows plus the header.
    EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
    data->LoadAllPages();
    EXPECT_EQ(grid.RowCount(), 2501);
    EXPECT_EQ(data->SqlHistory().value(0), QStringLiteral("id <= 2500") + SqlOrderBy(db, QStringLiteral("big")));
    EXPECT_EQ(data->SqlHistoryIndex(), 0);
    TStringGrid other;
    // A second TData on another grid gets the same history from SetTable alone.
    TData reread(other);
    reread.SetTable(&db, db.GetTableByName(QStringLiteral("big")));
    EXPECT_EQ(reread.SqlHistory(), data->SqlHistory());
  }
  {
    SCOPED_TRACE("a view is counted up to one page and not paged");
    auto data = Open(db, QStringLiteral("big_v"));
    EXPECT_EQ(CountedRowsText(*data), QStringLiteral("1 000 / ???"));
    EXPECT_EQ(grid.RowCount(), 1001);
    EXPECT_EQ(grid.Cell(0, 1000), QStringLiteral("."));
    EXPECT_FALSE(data->NeedsNextPage(1000));
  }
  {
    SCOPED_TRACE("a header click orders ascending, the next one descending; kept over a reload");
    auto data = Open(db, QStringLiteral("big"));
    // Grid column 3 is qty, which holds id modulo 7 and so ranges from 0 to 6. The first click
    // sorts ascending and shows 0 on top, the second sorts descending and shows 6.
    ASSERT_TRUE(data->OrderByHeader(3));  // qty
    EXPECT_EQ(data->GetOrderBy(), db.fCol(QStringLiteral("qty")) + QStringLiteral(" ASC"));
    EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("0"));
    ASSERT_TRUE(data->OrderByHeader(3));
    EXPECT_EQ(data->GetOrderBy(), db.fCol(QStringLiteral("qty")) + QStringLiteral(" DESC"));
    EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("6"));
    // The ordering is stored on the TTable as its default ORDER BY, so the next Open uses it. It
    // is cleared at the end because later blocks rely on the key-descending order.
    EXPECT_EQ(db.GetTableByName(QStringLiteral("big"))->getDefaultOrderBy(),
              QStringLiteral("ORDER BY ") + db.fCol(QStringLiteral("qty")) + QStringLiteral(" DESC"));
    auto again = Open(db, QStringLiteral("big"));
    EXPECT_EQ(again->GetOrderBy(), db.fCol(QStringLiteral("qty")) + QStringLiteral(" DESC"));
    EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("6"));
    db.GetTableByName(QStringLiteral("big"))->setDefaultOrderBy(QString());
  }
  {
    SCOPED_TRACE("a column set hides columns on every load; all columns bring them back");
    auto data = Open(db, QStringLiteral("big"));
    // Hiding name sets its grid width to -1 and records the set as the quoted kept names joined by
    // a comma.
    data->ApplyColumnChoice({true, false, true});
    EXPECT_EQ(grid.ColWidth(2), -1);
    EXPECT_EQ(data->ColumnHistory().value(0), db.fCol(QStringLiteral("id")) + QLatin1Char(',') + db.fCol(QStringLiteral("qty")));
    TTable* big = db.GetTableByName(QStringLiteral("big"));
    big->SelectedColumnsHistory = -2;  // as after a restart: decided from the file
    // On reopening, the set taken from the history is applied again: name stays hidden and id
    // stays visible.
    auto reopened = Open(db, QStringLiteral("big"));
    EXPECT_EQ(grid.ColWidth(2), -1);
    EXPECT_GT(grid.ColWidth(1), 0);
    EXPECT_TRUE(reopened->ColumnSetApplied());
    // Choosing all columns shows name again and records the empty all-columns entry. The third
    // open therefore applies no set.
    reopened->ApplyColumnChoice({true, true, true});
    EXPECT_GT(grid.ColWidth(2), 0);
    EXPECT_EQ(reopened->ColumnHistory().value(0), QString());
    big->SelectedColumnsHistory = -2;
    auto third = Open(db, QStringLiteral("big"));
    EXPECT_GT(grid.ColWidth(2), 0);
    EXPECT_FALSE(third->ColumnSetApplied());
    // HideCol counts data columns from 0 while grid column 0 is the marker column, so HideCol(1)
    // hides name in grid column 2.
    third->HideCol(1);
    EXPECT_EQ(grid.ColWidth(2), -1);
    third->Refresh();
    EXPECT_GT(grid.ColWidth(2), 0);  // a column hidden by hand returns on reload
  }
  {
    SCOPED_TRACE("re-reading one row by its key");
    auto data = Open(db, QStringLiteral("big"));
    // The update runs after the load, so the grid keeps the old name until RefreshRow. Row 2 is id
    // 4999 because of the descending key order.
    RunOrFail(db, QStringLiteral("UPDATE big SET name = 'changed' WHERE id = 4999"));
    grid.SetCurrent(2, 2);
    EXPECT_EQ(grid.Cell(2, 2), QStringLiteral("name 4999"));
    // RefreshRow re-reads only the current row by its key; the next row, id 4998, is left as it
    // was.
    ASSERT_TRUE(data->RefreshRow());
    EXPECT_EQ(grid.Cell(2, 2), QStringLiteral("changed"));
    EXPECT_EQ(grid.Cell(1, 3), QStringLiteral("4998"));
  }
  {
    SCOPED_TRACE("max and min over the current statement, and an aggregate");
    auto data = Open(db, QStringLiteral("big"));
    // A filter without WHERE is accepted. Max, min and the aggregate run over the filtered
    // statement, and ids 10 to 20 are 11 rows.
    QString filter = QStringLiteral("id BETWEEN 10 AND 20");
    data->RunFilter(filter, QString(), false);
    QString max, min;
    data->getMaxMin(QStringLiteral("id"), max, min);
    EXPECT_EQ(max, QStringLiteral("20"));
    EXPECT_EQ(min, QStringLiteral("10"));
    EXPECT_EQ(data->GetAggregate(QStringLiteral("count(*)")), QStringLiteral("11"));
  }
  {
    SCOPED_TRACE("the quick search finds a text and a number");
    auto data = Open(db, QStringLiteral("big"));
    const TColumnList* columns = data->GetColumns();
    ASSERT_NE(columns, nullptr);
    QString filter = QuickSearchFilter(db, false, *columns, QStringLiteral("name 123"), true, false);
    // compareWithQuery is true for name 1234, one of the rows the search found.
    data->RunFilter(filter, QStringLiteral("name 123"), true);
    EXPECT_EQ(CountedRowsText(*data), QStringLiteral("11 / 5 000"));  // name 123, name 1230 .. 1239
    EXPECT_TRUE(data->compareWithQuery(QStringLiteral("name"), QStringLiteral("name 1234")));
    // The search by the number 4321 matches exactly one row.
    filter = QuickSearchFilter(db, false, *columns, QStringLiteral("4321"), false, true);
    data->RunFilter(filter, QStringLiteral("4321"), false);
    EXPECT_EQ(CountedRowsText(*data), QStringLiteral("1 / 5 000"));
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("4321"));
  }
  {
    SCOPED_TRACE("the assistant's repair runs as one read-only query; a second statement is refused");
    auto data = Open(db, QStringLiteral("big"));
    // SetFilterRepair installs a static hook that is used when the filter fails. Its result
    // replaces the filter, and the original text is kept as a comment line above it.
    TData::SetFilterRepair([](TData&, const QString&, const QString&) { return QStringLiteral("id = 7"); });
    QString filter = QStringLiteral("idd = 7");
    data->RunFilter(filter, QString(), false);
    EXPECT_EQ(filter, QStringLiteral("/* idd = 7 */ \r\nid = 7"));
    EXPECT_EQ(CountedRowsText(*data), QStringLiteral("1 / 5 000"));
    // A repair holding a second statement makes RunFilter throw ESqlError. big still has 5000 rows
    // afterwards, so the DELETE did not run. The hook is static, so it is cleared before the next
    // case.
    TData::SetFilterRepair([](TData&, const QString&, const QString&) { return QStringLiteral("1=1; DELETE FROM big"); });
    filter = QStringLiteral("idd = 7");
    EXPECT_THROW(data->RunFilter(filter, QString(), false), ESqlError);
    TData::SetFilterRepair(nullptr);
    EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM big")), QStringLiteral("5000"));
  }
  {
    SCOPED_TRACE("a failing filter hides the grid and reaches the caller");
    auto data = Open(db, QStringLiteral("big"));
    QString filter = QStringLiteral("no_such_column = 1");
    // With no hook set, the failing filter's error reaches the caller, the grid is hidden, and the
    // filter text is left unchanged.
    EXPECT_THROW(data->RunFilter(filter, QString(), false), ESqlError);
    EXPECT_FALSE(data->GridVisible());
    EXPECT_EQ(filter, QStringLiteral("no_such_column = 1"));
  }
}

// Runs four quick searches against keys_t whose texts contain a quote, a backslash, a comment
// marker and percent signs. Each case gives the expected matched count and first id; the total
// after " / " is the table's row count.
void TDataViewLiveTest::ExpectQuickSearchFindsStoredInjections(TDb& db, TData& data, int total) {
  const TColumnList& columns = *data.GetColumns();
  const QString all = QStringLiteral(" / ") + QString::number(total);
  struct Case {
    const char* typed;
    const char* rows;
    const char* firstId;
  };
  // The last case finds the two rows holding a backslash, 2 and 4, with 4 first under the
  // descending key order. "it's" finds "It's", so these searches ignore case.
  for (const Case& c : {Case{"\\' OR 1=1 --", "1", "2"}, Case{"it's", "1", "3"}, Case{"k\\s", "1", "4"}, Case{"%\\%", "2", "4"}}) {
    SCOPED_TRACE(c.typed);
    const QString typed = QString::fromUtf8(c.typed);
    QString filter = QuickSearchFilter(db, false, columns, typed, true, false);
    data.RunFilter(filter, typed, true);
    EXPECT_EQ(CountedRowsText(data), QString::fromUtf8(c.rows) + all);
    EXPECT_EQ(grid.Cell(1, 1), QString::fromUtf8(c.firstId));
  }
}

namespace {
using SqliteDataViewTest = TDataViewLiveTest;
using MariaDbDataViewTest = TDataViewLiveTest;
using PostgresDataViewTest = TDataViewLiveTest;

TEST_F(SqliteDataViewTest, LoadsPagesFiltersOrdersAndKeepsHistories) {
  QTemporaryDir dir;
  // Runs the shared cases on a file database inside a temporary folder.
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  RunSharedCases(*db);
}

TEST_F(MariaDbDataViewTest, LoadsPagesFiltersOrdersAndKeepsHistories) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  RunSharedCases(*fresh.record);
}

TEST_F(PostgresDataViewTest, LoadsPagesFiltersOrdersAndKeepsHistories) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  RunSharedCases(*fresh.record);
  // Pages are LIMIT and OFFSET.
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral(" LIMIT 1000 OFFSET 1000")));
}

TEST_F(PostgresDataViewTest, QuickSearchForAStoredInjectionFindsOnlyItsRowAndServerTexts) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  // Each column has a different server type, so the test can check the text the server sends for
  // each one.
  RunOrFail(db, QStringLiteral("CREATE TABLE keys_t (id INT PRIMARY KEY, k VARCHAR(40), at timestamptz, b bytea, j jsonb, "
                               "u uuid, a int[], i interval, f boolean)"));
  // Row 5 stores an empty k and leaves every other column NULL.
  RunOrFail(db, QStringLiteral("INSERT INTO keys_t (id, k) VALUES (1, 'plain'), (2, '\\'' OR 1=1 -- '), (3, 'It''s'), "
                               "(4, 'back\\slash'), (5, '')"));
  auto data = Open(db, QStringLiteral("keys_t"));
  ExpectQuickSearchFindsStoredInjections(db, *data, 5);
  // The values as the server writes them; NULL apart from the empty text.
  RunOrFail(db, QStringLiteral("SET TIME ZONE 'Europe/Bratislava'"));
  // The stored time is in UTC, and it comes back shifted by the session time zone's offset of one
  // hour.
  RunOrFail(db, QStringLiteral("UPDATE keys_t SET at = '2024-03-05 14:37:52+00', b = '\\x00ff41', j = '{\"a\": [1, 2]}', "
                               "u = 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', a = '{1,2,3}', i = '1 day 02:00:00', f = true WHERE id = 1"));
  QString filter = QStringLiteral("id = 1");
  data->RunFilter(filter, QString(), false);
  const auto cell = [&](const char* column) {
    for (int c = 1; c < grid.ColCount(); ++c)
      if (grid.Cell(c, 0).trimmed() == QLatin1String(column)) return grid.Cell(c, 1);
    return QStringLiteral("(no column)");
  };
  EXPECT_EQ(cell("at"), QStringLiteral("2024-03-05 15:37:52+01"));
  EXPECT_EQ(cell("b"), QStringLiteral("\\x00ff41"));
  EXPECT_EQ(cell("j"), QStringLiteral("{\"a\": [1, 2]}"));
  EXPECT_EQ(cell("u"), QStringLiteral("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"));
  EXPECT_EQ(cell("a"), QStringLiteral("{1,2,3}"));
  EXPECT_EQ(cell("i"), QStringLiteral("1 day 02:00:00"));
  // Booleans arrive as "t" and bytea in hex form, both as the server writes them.
  EXPECT_EQ(cell("f"), QStringLiteral("t"));
  filter = QStringLiteral("id = 5");
  data->RunFilter(filter, QString(), false);
  EXPECT_EQ(cell("k"), QString());
  // The empty text and the NULL time show differently: an empty string versus nullV.
  EXPECT_EQ(cell("at"), nullV);
}

TEST_F(MariaDbDataViewTest, QuickSearchForAStoredInjectionFindsOnlyItsRow) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE keys_t (id INT PRIMARY KEY, k VARCHAR(40))"));
  // In MariaDB each backslash is doubled in the SQL, so the stored texts match the Postgres rows 1
  // to 4 apart from the lowercase "it's".
  RunOrFail(db, QStringLiteral("INSERT INTO keys_t VALUES (1, 'plain'), (2, '\\\\'' OR 1=1 -- '), (3, 'it''s'), (4, 'back\\\\slash')"));
  auto data = Open(db, QStringLiteral("keys_t"));
  // There are four rows here, so the expected total is 4.
  ExpectQuickSearchFindsStoredInjections(db, *data, 4);
}

// A column renamed after the catalog was read is logged as a PROBLEM naming the new and the old
// name, and loading still goes on. After a column is also added, nothing is loaded and zero
// selected rows are logged.
TEST_F(SqliteDataViewTest, FieldsThatNoLongerMatchTheCatalogAreReported) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  RunOrFail(*db, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT)"));
  RunOrFail(*db, QStringLiteral("INSERT INTO t VALUES (1, 'one')"));
  db->tables.reset();
  db->Columns.reset();
  auto data = Open(*db, QStringLiteral("t"));
  EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("one"));
  RunOrFail(*db, QStringLiteral("ALTER TABLE t RENAME COLUMN a TO b"));
  data->Refresh();  // the catalog still says "a"
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("PROBLEM - not actual data - press Ctrl + F5 ( b is not a )")));
  EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("one"));  // loading goes on
  RunOrFail(*db, QStringLiteral("ALTER TABLE t ADD COLUMN c TEXT"));
  data->Refresh();
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("/* PROBLEM - not actual data - press Ctrl + F5 */")));
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("+"));  // nothing loaded
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("Selected rows: 0")));
}

// Two renamed columns give one message box with both lines joined by a newline, and each line is
// also logged separately as an ERROR comment.
TEST_F(SqliteDataViewTest, SeveralChangedFieldsAreLoggedAndShownInOneBox) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  RunOrFail(*db, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT)"));
  RunOrFail(*db, QStringLiteral("INSERT INTO t VALUES (1, 'one', 'two')"));
  db->tables.reset();
  db->Columns.reset();
  auto data = Open(*db, QStringLiteral("t"));
  RunOrFail(*db, QStringLiteral("ALTER TABLE t RENAME COLUMN a TO x"));
  RunOrFail(*db, QStringLiteral("ALTER TABLE t RENAME COLUMN b TO y"));
  const qsizetype before = boxes->shown.size();
  data->Refresh();
  ASSERT_EQ(boxes->shown.size(), before + 1);
  EXPECT_EQ(boxes->shown.last().text, QStringLiteral("PROBLEM - not actual data - press Ctrl + F5 ( x is not a )\n"
                                                     "PROBLEM - not actual data - press Ctrl + F5 ( y is not b )"));
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("/* ERROR: PROBLEM - not actual data - press Ctrl + F5 ( x is not a ) */")));
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("/* ERROR: PROBLEM - not actual data - press Ctrl + F5 ( y is not b ) */")));
}

TEST_F(SqliteDataViewTest, RepairedFilterIsKeptAsACommentAndLoaded) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  CreateSampleTables(*db);
  auto data = Open(*db, QStringLiteral("big"));
  QString asked;
  TData::SetFilterRepair([&asked](TData&, const QString& statement, const QString&) {
    asked = statement;
    return QStringLiteral("id = 7");
  });
  QString filter = QStringLiteral("idd = 7 /* x */");
  data->RunFilter(filter, QString(), false);
  TData::SetFilterRepair(nullptr);
  EXPECT_EQ(asked, QStringLiteral("SELECT * FROM `big` WHERE idd = 7 /* x */ ORDER BY `id` DESC "));
  EXPECT_EQ(filter, QStringLiteral("/* idd = 7 /* x * / */ \r\nid = 7"));
  EXPECT_EQ(CountedRowsText(*data), QStringLiteral("1 / 5 000"));
  EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("7"));
  EXPECT_TRUE(data->GridVisible());
}

// The slashes in the table name become %2F in both history file names, so the files stay in the
// connection folder and no up folder is created above it.
TEST_F(SqliteDataViewTest, HistoryFilesOfAnOddTableNameStayInTheConnectionFolder) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  RunOrFail(*db, QStringLiteral("CREATE TABLE `../up/t` (id INTEGER PRIMARY KEY, a TEXT)"));
  db->tables.reset();
  auto data = Open(*db, QStringLiteral("../up/t"));
  QString filter = QStringLiteral("a = 'x'");
  data->RunFilter(filter, QString(), false);
  data->ApplyColumnChoice({true, false});
  const QString folder = ConnectionFolder(db->id);
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/..%2Fup%2Ft.txt")));
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/..%2Fup%2Ft.columns.txt")));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/../up")));
}

// LoadResult fills the grid from an open query with no table. That gives the header plus 2 rows,
// and the marker column plus 3 data columns makes 4.
TEST_F(SqliteDataViewTest, QueryResultWithoutATable) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  ASSERT_TRUE(db->dbConnect());
  sql.SetText(QStringLiteral("SELECT 1 AS n, 'a' AS t, NULL AS z UNION ALL SELECT 22, 'b', 'c'"));
  sql.Open();
  TData data(grid);
  data.LoadResult(sql);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("n"));
  EXPECT_EQ(grid.Cell(1, 2), QStringLiteral("22"));
  EXPECT_EQ(grid.Cell(3, 1), nullV);
  // The count is exact at 2 of 2, so no next page is needed, and loadByGrid finds the TData
  // through its grid.
  EXPECT_EQ(CountedRowsText(data), QStringLiteral("2 / 2"));
  ASSERT_NE(data.GetColumns(), nullptr);
  EXPECT_EQ(data.GetColumns()->size(), 3u);
  EXPECT_FALSE(data.NeedsNextPage(2));
  EXPECT_EQ(TData::loadByGrid(&grid), &data);
}
TEST_F(SqliteDataViewTest, AQueryResultOfManyBlocksMovesIntoTheGridCellForCell) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  ASSERT_TRUE(db->dbConnect());
  // 50,000 rows of some 200 bytes each: the result lies in about ten blocks.
  sql.SetText(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 50000) "
                             "SELECT x AS id, printf('%0*d', 150 + x % 90, x) AS long_text, "
                             "CASE WHEN x % 3 = 0 THEN NULL ELSE 'n' || x END AS short_or_null FROM n"));
  sql.Open();
  const TSqlResult& result = sql.Result();
  ASSERT_EQ(result.RowCount(), 50000);
  // The text comes to more than 9 MiB, since 9 shifted left by 20 bytes is 9 MiB.
  ASSERT_GT(result.TextBytes(), size_t(9) << 20);
  // Each cell is copied as UTF-8 in row-major order, with NULL as nullVUtf8. This happens before
  // LoadResult because sql is left closed with no rows afterwards.
  std::vector<std::string> expected;
  for (qint64 row = 0; row < result.RowCount(); ++row)
    for (int c = 0; c < result.ColumnCount(); ++c)
      expected.emplace_back(result.IsNull(row, c) ? nullVUtf8 : result.CellUtf8(row, c));

  TData data(grid);
  data.LoadResult(sql);
  EXPECT_FALSE(sql.Active());
  EXPECT_EQ(sql.RecordCount(), 0);
  EXPECT_EQ(sql.Result().RowCount(), 0);
  ASSERT_EQ(grid.RowCount(), 50001);
  ASSERT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.Row(0), (QStringList{QString(), QStringLiteral("id"), QStringLiteral("long_text"), QStringLiteral("short_or_null")}));
  size_t mismatches = 0;
  size_t at = 0;
  for (int row = 1; row <= 50000; ++row) {
    // Every data row carries "." in column 0, and at walks expected in the same row-major order as
    // it was filled.
    if (grid.CellUtf8(0, row) != ".") ++mismatches;
    for (int c = 1; c <= 3; ++c)
      if (grid.CellUtf8(c, row) != expected[at++]) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(grid.Cell(1, 50000), QStringLiteral("50000"));
  // For x = 1 the width is 150 + 1 % 90 = 151, which gives 150 zeros followed by 1.
  EXPECT_EQ(grid.Cell(2, 1), QString(150, QLatin1Char('0')) + QLatin1Char('1'));  // 151 wide
  // Row 3 is x = 3, and 3 % 3 = 0, so short_or_null is NULL there.
  EXPECT_EQ(grid.Cell(3, 3), nullV);
  EXPECT_EQ(CountedRowsText(data), QStringLiteral("50 000 / 50 000"));
}

}  // namespace
