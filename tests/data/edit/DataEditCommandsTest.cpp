// SPDX-License-Identifier: GPL-3.0-or-later
// The editing commands on a data view of real SQLite and MariaDB tables.
#include "data/edit/DataEditCommands.h"
#include "data/edit/DataGridCommands.h"
#include "data/edit/DataRowEdit.h"
#include "data/edit/DataValueEdit.h"

#include "EditDbTest.h"

#include "catalog/TForeignKeyField.h"
#include "catalog/TTable.h"
#include "data/DataRowState.h"
#include "data/TData.h"
#include "data/edit/DataEditUi.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"
#include "platform/scripted/ScriptedClipboard.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// A data view of one table of the test's database.
class DataEditCommandsTest : public TEditDbTest {
protected:
  // Runs the base setup first, then clears the edit UI hooks and installs the data command
  // handlers before any scenario calls RunDataCommand.
  void SetUp() override {
    TEditDbTest::SetUp();
    ResetDataEditUi();
    InstallDataEditCommands();
    // The raw pointer is taken before the move because the unique_ptr is empty afterwards;
    // Platform owns the clipboard from here on, and `clipboard` only observes it.
    auto scripted = std::make_unique<TScriptedClipboard>();
    clipboard = scripted.get();
    Platform().setClipboard(std::move(scripted));
  }
  // Undoes SetUp in reverse: the UI hooks are reset and the command handler is replaced by an
  // empty one. The controller is destroyed before the base class tears down its connections.
  void TearDown() override {
    ResetDataEditUi();
    SetDataCommandHandler({});
    data.reset();
    TEditDbTest::TearDown();
  }
  // Creates the tables, then shows `table` in a fresh controller.
  void Open(TDb& db, std::initializer_list<QString> statements, const QString& table) {
    // Each statement must succeed, otherwise the test fails here.
    for (const QString& statement : statements) RunOrFail(db, statement);
    // Drops the record's cached column, table, index and foreign-key lists so that GetTableByName
    // below sees the tables just created.
    db.Columns.reset();
    db.tables.reset();
    db.indexes.reset();
    db.fks.reset();
    // A fresh controller on the fixture's single grid; any controller from an earlier Open is
    // destroyed by this assignment.
    data = std::make_unique<TData>(grid);
    data->SetTable(&db, db.GetTableByName(table));
    // A fatal assertion in a void helper returns only from Open, so callers keep running with a
    // controller that has no table.
    ASSERT_NE(data->table, nullptr);
    // Fills the grid from the table, with empty arguments and no optional value.
    data->AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
  }
  // Scans header row 0 from column 1, because column 0 holds the row marker ('.', '+' or 'x' in
  // these tests). Header text is trimmed before comparing, and -1 is returned when no header
  // matches.
  int Col(const QString& name) const {
    for (int c = 1; c < grid.ColCount(); ++c)
      if (grid.Cell(c, 0).trimmed() == name) return c;
    return -1;
  }
  // The grid row whose cell in column `name` is `value`.
  int Row(const QString& name, const QString& value) const {
    const int c = Col(name);
    for (int r = 1; r < grid.RowCount(); ++r)
      if (grid.Cell(c, r) == value) return r;
    return -1;
  }
  // Moves the current cell without passing a selection rectangle.
  void Select(const QString& column, int row) { grid.SetCurrent(Col(column), row); }
  // Installs a text editor hook that ignores caption and prompt, always accepts, and hands back
  // `typed`. The string is captured by value, so the hook stays valid after this call returns.
  void Answer(const QString& typed) {
    DataEditUi().editText = [typed](const QString&, const QString&, QString& value) {
      value = typed;
      return true;
    };
  }

  QString Cell(const QString& column, int row) const { return grid.Cell(Col(column), row); }

  // Scenarios run on both engines.
  void ChangeAndUndo(TDb& db, const QString& stored, const QString& prices);
  void HostileKeyTouchesOneRow(TDb& db);
  void MissingRecordKeepsTheCell(TDb& db);
  void TwoMatchingRowsChangeNothing(TDb& db);
  void PasteStoresExactValues(TDb& db);
  // `autoKey` is the engine's own declaration of a generated integer key for the id column.
  void InsertWithAndWithoutGeneratedKey(TDb& db, const QString& autoKey);
  void FillWritesTheSeries(TDb& db);
  void DeleteRowsAfterConfirmation(TDb& db);
  void TwoColumnKeyEditsOneRow(TDb& db);
  void SetNullOnASelection(TDb& db);
  void UndoOfAKeyChange(TDb& db);

  // The one grid shared by every controller that Open creates.
  TStringGrid grid;
  // Owned controller, replaced by Open and destroyed in TearDown.
  std::unique_ptr<TData> data;
  // Non-owning view of the scripted clipboard that Platform owns.
  TScriptedClipboard* clipboard = nullptr;
};

// FirstColumn joins the rows of the first column with '|' and shows NULL as "NULL", as the
// expected strings show. `query` and `expected` must be string literals because they go through
// QStringLiteral.
#define EXPECT_DB(db, query, expected) EXPECT_EQ(FirstColumn(db, QStringLiteral(query)), QStringLiteral(expected))

void DataEditCommandsTest::ChangeAndUndo(TDb& db, const QString& stored, const QString& prices) {
  // The old price as the grid shows it, which is the same text on all engines.
  const QString old = QStringLiteral("2.25");
  Open(db, {QStringLiteral("CREATE TABLE items (id INT PRIMARY KEY, price DECIMAL(10,2), name VARCHAR(40))"),
            QStringLiteral("INSERT INTO items VALUES (1, 1.5, 'a'), (2, 2.25, 'b'), (3, 3, 'c')")},
       QStringLiteral("items"));
  const int row = Row(QStringLiteral("id"), QStringLiteral("2"));
  ASSERT_GE(row, 1);
  Select(QStringLiteral("price"), row);
  ASSERT_EQ(Cell(QStringLiteral("price"), row), old);
  Answer(QStringLiteral("12,5"));
  // RunDataCommand reports whether the command ran; here it must succeed.
  ASSERT_TRUE(RunDataCommand(*data, TDataCommand::Edit));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT price FROM items WHERE id = 2")), stored);
  EXPECT_EQ(Cell(QStringLiteral("price"), row), stored);
  EXPECT_TRUE(data->UndoVisible());
  // The undo hint names the column and its previous value, followed by the record's condition.
  EXPECT_TRUE(UndoHint(*data).startsWith(QStringLiteral("UNDO: price = '") + old + QStringLiteral("' WHERE ")));
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("= '12.5' WHERE")));

  // The rows change places in the grid; undo still writes into record 2.
  const int other = row == 1 ? 2 : 1;
  grid.SwapRows(row, other);
  grid.SetCurrent(Col(QStringLiteral("name")), 3);
  btnHistoryBackClick(*data);
  EXPECT_FALSE(data->UndoVisible());
  // All three prices are back in id order, so undo wrote into record 2 only.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT price FROM items ORDER BY id")), prices);
  // The restored value appears in the grid row that now holds record 2.
  EXPECT_EQ(Cell(QStringLiteral("price"), other), old);
  EXPECT_EQ(Cell(QStringLiteral("id"), other), QStringLiteral("2"));
  // No message box may appear during edit or undo; on failure their texts are printed.
  EXPECT_TRUE(boxes->shown.isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

void DataEditCommandsTest::HostileKeyTouchesOneRow(TDb& db) {
  // MariaDB treats a backslash as an escape in string literals, so its branch doubles the
  // backslashes. Both branches store the same three keys: it's, \' OR 1=1 -- , and back\.
  Open(db, {QStringLiteral("CREATE TABLE hk (k VARCHAR(30) PRIMARY KEY, v INT)"),
            db.isMySql() ? QStringLiteral("INSERT INTO hk VALUES ('it''s', 1), ('\\\\'' OR 1=1 -- ', 2), ('back\\\\', 3), ('z', 4)")
                         : QStringLiteral("INSERT INTO hk VALUES ('it''s', 1), ('\\'' OR 1=1 -- ', 2), ('back\\', 3), ('z', 4)")},
       QStringLiteral("hk"));
  // Each key that mixes quotes, backslashes or a comment marker is edited in turn. Exactly one row
  // must get v = 40, and it is reset to 0 so the next count starts clean.
  for (const QString& key : {QStringLiteral("\\' OR 1=1 -- "), QStringLiteral("it's"), QStringLiteral("back\\")}) {
    const int row = Row(QStringLiteral("k"), key);
    ASSERT_GE(row, 1) << key.toStdString();
    Select(QStringLiteral("v"), row);
    Answer(QStringLiteral("40"));
    RunDataCommand(*data, TDataCommand::Edit);
    EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM hk WHERE v = 40")), QStringLiteral("1")) << key.toStdString();
    EXPECT_EQ(Cell(QStringLiteral("v"), row), QStringLiteral("40"));
    RunOrFail(db, QStringLiteral("UPDATE hk SET v = 0 WHERE v = 40"));
  }
  // Deleting the record whose key holds a quote and a comment marker must remove that record
  // alone.
  const int row = Row(QStringLiteral("k"), QStringLiteral("\\' OR 1=1 -- "));
  Select(QStringLiteral("v"), row);
  boxes->queueAnswer(mrYes);
  RunDataCommand(*data, TDataCommand::DeleteRow);
  EXPECT_DB(db, "SELECT count(*) FROM hk", "3");
  EXPECT_EQ(Row(QStringLiteral("k"), QStringLiteral("\\' OR 1=1 -- ")), -1);
  // Header plus the three remaining records.
  EXPECT_EQ(grid.RowCount(), 4);
}

void DataEditCommandsTest::MissingRecordKeepsTheCell(TDb& db) {
  Open(db, {QStringLiteral("CREATE TABLE gone (id INT PRIMARY KEY, v VARCHAR(10))"),
            QStringLiteral("INSERT INTO gone VALUES (1, 'a'), (2, 'b')")},
       QStringLiteral("gone"));
  const int row = Row(QStringLiteral("id"), QStringLiteral("2"));
  // The record is deleted behind the grid, so the grid still shows it.
  RunOrFail(db, QStringLiteral("DELETE FROM gone WHERE id = 2"));
  Select(QStringLiteral("v"), row);
  Answer(QStringLiteral("new"));
  RunDataCommand(*data, TDataCommand::Edit);
  // The failed edit leaves the old grid text and offers no undo.
  EXPECT_EQ(Cell(QStringLiteral("v"), row), QStringLiteral("b"));
  EXPECT_FALSE(data->UndoVisible());
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("The record was not found - nothing was changed.")});
  // Only record 1 is left, and it is unchanged.
  EXPECT_DB(db, "SELECT v FROM gone", "a");
}

void DataEditCommandsTest::TwoMatchingRowsChangeNothing(TDb& db) {
  // The table has no key and two identical rows, so a condition built from a row's values matches
  // both.
  Open(db, {QStringLiteral("CREATE TABLE twins (n INT, t VARCHAR(10))"),
            QStringLiteral("INSERT INTO twins VALUES (1, 'a'), (1, 'a'), (2, 'b')")},
       QStringLiteral("twins"));
  // Row picks the first of the two 'a' rows.
  Select(QStringLiteral("t"), Row(QStringLiteral("t"), QStringLiteral("a")));
  Answer(QStringLiteral("z"));
  RunDataCommand(*data, TDataCommand::Edit);
  EXPECT_DB(db, "SELECT t FROM twins ORDER BY n, t", "a|a|b");
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("The condition matches 2 records instead of 1 - nothing was changed.")});
  EXPECT_FALSE(data->UndoVisible());
  // Deleting one of them is refused the same way.
  boxes->queueAnswer(mrYes);
  RunDataCommand(*data, TDataCommand::DeleteRow);
  EXPECT_DB(db, "SELECT count(*) FROM twins", "3");
  EXPECT_EQ(grid.RowCount(), 4);
}

void DataEditCommandsTest::PasteStoresExactValues(TDb& db) {
  // An empty table without a key.
  Open(db, {QStringLiteral("CREATE TABLE p (id INT, a VARCHAR(40), b VARCHAR(40))")}, QStringLiteral("p"));
  // Two tab-separated lines, one ending in CRLF and one in LF. The bare word null becomes NULL,
  // while quotes and backslashes must arrive unchanged.
  clipboard->setText(QStringLiteral("1\tit's\tnull\r\n2\tback\\slash\\\t\\' OR 1=1 -- \n"));
  // Paste asks for confirmation first; yes is queued.
  boxes->queueAnswer(mrYes);
  RunDataCommand(*data, TDataCommand::Paste);
  EXPECT_DB(db, "SELECT a FROM p ORDER BY id", "it's|back\\slash\\");
  EXPECT_DB(db, "SELECT b FROM p ORDER BY id", "NULL|\\' OR 1=1 -- ");
  // Header plus the two pasted records, which shows the grid was read again.
  EXPECT_EQ(grid.RowCount(), 3);  // the view was refreshed

  // Text without a tab goes into the selected cells of both rows.
  clipboard->setText(QStringLiteral("x'y\\"));
  // Selects columns a to b over rows 1 and 2, which is the 2x2 block the confirmation text
  // reports.
  grid.SetCurrent(Col(QStringLiteral("a")), 1, TGridRect{Col(QStringLiteral("a")), 1, Col(QStringLiteral("b")), 2});
  boxes->queueAnswer(mrYes);
  RunDataCommand(*data, TDataCommand::Paste);
  EXPECT_DB(db, "SELECT a FROM p ORDER BY id", "x'y\\|x'y\\");
  EXPECT_DB(db, "SELECT b FROM p ORDER BY id", "x'y\\|x'y\\");
  EXPECT_EQ(Cell(QStringLiteral("b"), 2), QStringLiteral("x'y\\"));
  // Two boxes in all: the first paste's confirmation and this one.
  ASSERT_EQ(boxes->shown.size(), 2);
  EXPECT_TRUE(boxes->shown[1].text.startsWith(QStringLiteral("Update 2x2 cells to value x'y\\")));
}

void DataEditCommandsTest::InsertWithAndWithoutGeneratedKey(TDb& db, const QString& autoKey) {
  // The first record takes id 5 explicitly, so the generated key for the next insert is expected
  // to be 6. qty gets a default so that a column left out of the insert can be checked.
  Open(db, {QStringLiteral("CREATE TABLE ins (id ") + autoKey + QStringLiteral(", name VARCHAR(20), qty INT DEFAULT 7)"),
            QStringLiteral("INSERT INTO ins (id, name) VALUES (5, 'first')")},
       QStringLiteral("ins"));
  // Preset key values come back as the included value of the matching field in the record editor.
  data->keyValues = TKeyValues{{QStringLiteral("name"), QStringLiteral("preset")}};
  QList<TInsertRow> offered;
  // Records what the editor was offered and accepts it unchanged.
  DataEditUi().editRecord = [&offered](const QString&, QList<TInsertRow>& rows) {
    offered = rows;
    return true;
  };
  ASSERT_TRUE(RunDataCommand(*data, TDataCommand::Insert));
  // One entry per column in table order: id and qty are offered but left out, so the engine fills
  // them, and only name is included, with the preset value.
  ASSERT_EQ(offered.size(), 3);
  EXPECT_FALSE(offered[0].included);
  EXPECT_TRUE(offered[1].included);
  EXPECT_EQ(offered[1].value, QStringLiteral("preset"));
  EXPECT_FALSE(offered[2].included);
  EXPECT_DB(db, "SELECT id FROM ins WHERE name = 'preset'", "6");
  EXPECT_DB(db, "SELECT qty FROM ins WHERE name = 'preset'", "7");
  const int row = Row(QStringLiteral("name"), QStringLiteral("preset"));
  ASSERT_GE(row, 1);
  EXPECT_EQ(Cell(QStringLiteral("id"), row), QStringLiteral("6"));
  // The inserted row is read back, so the grid shows the default 7 even though qty was not sent.
  EXPECT_EQ(Cell(QStringLiteral("qty"), row), QStringLiteral("7"));  // re-read: the default

  // A key the user typed is the key shown, whatever the connection's last generated key is.
  DataEditUi().editRecord = [](const QString&, QList<TInsertRow>& rows) {
    rows[0].value = QStringLiteral("50");
    rows[0].included = true;
    rows[1].value = QStringLiteral("typed");
    return true;
  };
  ASSERT_TRUE(RunDataCommand(*data, TDataCommand::Insert));
  const int typed = Row(QStringLiteral("name"), QStringLiteral("typed"));
  ASSERT_GE(typed, 1);
  EXPECT_EQ(Cell(QStringLiteral("id"), typed), QStringLiteral("50"));
  // The typed key is stored as typed, next to the generated 6.
  EXPECT_DB(db, "SELECT id FROM ins ORDER BY id", "5|6|50");
}

void DataEditCommandsTest::FillWritesTheSeries(TDb& db) {
  Open(db, {QStringLiteral("CREATE TABLE f (id INT PRIMARY KEY, n INT)"),
            QStringLiteral("INSERT INTO f VALUES (1, 0), (2, 0), (3, 0), (4, 0)")},
       QStringLiteral("f"));
  const int c = Col(QStringLiteral("n"));
  // Selects rows 1 to 3 of column n, so row 4 lies outside the fill.
  grid.SetCurrent(c, 1, TGridRect{c, 1, c, 3});
  DataEditUi().askFill = [](TFillRequest& request) {
    EXPECT_EQ(request.first, 1);  // 0 becomes 1
    EXPECT_EQ(request.previewRows, 2);
    // Start 10, step kind "-" and step 3 yield 10, 7 and 4 down the three selected rows; row 4
    // keeps 0.
    request.first = 10;
    request.stepKind = QStringLiteral("-");
    request.step = 3;
    return true;
  };
  RunDataCommand(*data, TDataCommand::Fill);
  QStringList shown;
  for (int r = 1; r <= 4; ++r) shown << Cell(QStringLiteral("n"), r);
  EXPECT_EQ(shown, (QStringList{QStringLiteral("10"), QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("0")}));
  // The three filled values reached the table, not just the grid.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM f WHERE n IN (10, 7, 4)")), QStringLiteral("3"));
}

void DataEditCommandsTest::DeleteRowsAfterConfirmation(TDb& db) {
  Open(db, {QStringLiteral("CREATE TABLE d (id INT PRIMARY KEY, v VARCHAR(5))"),
            QStringLiteral("INSERT INTO d VALUES (1, 'a'), (2, 'b'), (3, 'c')")},
       QStringLiteral("d"));
  QString label;
  // Keeps the last row-count label the controller emits.
  QObject::connect(data.get(), &TData::rowsTextChanged, [&label](const QString& text) { label = text; });
  const int c = Col(QStringLiteral("v"));
  // Selects rows 1 and 2, so the confirmation speaks of two records.
  grid.SetCurrent(c, 1, TGridRect{c, 1, c, 2});
  // Answering no leaves all three records and all grid rows in place.
  boxes->queueAnswer(mrNo);
  RunDataCommand(*data, TDataCommand::DeleteRow);
  EXPECT_DB(db, "SELECT count(*) FROM d", "3");
  EXPECT_EQ(grid.RowCount(), 4);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown[0].text.startsWith(QStringLiteral("Delete 2 records\n\nDELETE FROM ")));

  boxes->queueAnswer(mrYes);
  // DeleteRows with yes removes the two selected records, leaving one record and one grid row
  // marked '.'.
  RunDataCommand(*data, TDataCommand::DeleteRows);
  EXPECT_DB(db, "SELECT count(*) FROM d", "1");
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("."));
  EXPECT_EQ(data->table->Rows, 1);
  // The label reads "1 / 1" for one record.
  EXPECT_EQ(label, QStringLiteral("1 / 1"));

  // A single current cell, no selection: DeleteRow removes the last record.
  grid.SetCurrent(c, 1);
  boxes->queueAnswer(mrYes);
  RunDataCommand(*data, TDataCommand::DeleteRow);
  EXPECT_DB(db, "SELECT count(*) FROM d", "0");
  // An empty table still shows one placeholder row marked '+', so the grid keeps two rows and the
  // label reads "0 / 0".
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("+"));
  EXPECT_EQ(data->table->Rows, 0);
  EXPECT_EQ(label, QStringLiteral("0 / 0"));
}

void DataEditCommandsTest::TwoColumnKeyEditsOneRow(TDb& db) {
  Open(db, {QStringLiteral("CREATE TABLE pair (a INT NOT NULL, b INT NOT NULL, v VARCHAR(5), PRIMARY KEY (a, b))"),
            QStringLiteral("INSERT INTO pair VALUES (1, 1, 'x'), (1, 2, 'x'), (2, 1, 'x')")},
       QStringLiteral("pair"));
  int row = -1;
  // Row matches one column only, so the record (1, 2) is found by checking both key cells.
  for (int r = 1; r < grid.RowCount(); ++r)
    if (Cell(QStringLiteral("a"), r) == QStringLiteral("1") && Cell(QStringLiteral("b"), r) == QStringLiteral("2")) row = r;
  ASSERT_GE(row, 1);
  Select(QStringLiteral("v"), row);
  Answer(QStringLiteral("y"));
  RunDataCommand(*data, TDataCommand::Edit);
  // Only the middle record in key order changed, so the condition used both key columns.
  EXPECT_DB(db, "SELECT v FROM pair ORDER BY a, b", "x|y|x");
  EXPECT_EQ(Cell(QStringLiteral("v"), row), QStringLiteral("y"));
  EXPECT_TRUE(data->UndoVisible());
}

void DataEditCommandsTest::SetNullOnASelection(TDb& db) {
  Open(db, {QStringLiteral("CREATE TABLE sn (id INT PRIMARY KEY, a VARCHAR(5), b VARCHAR(5), c VARCHAR(5))"),
            QStringLiteral("INSERT INTO sn VALUES (1, 'a', 'b', 'c'), (2, 'a', 'b', 'c'), (3, 'a', 'b', 'c')")},
       QStringLiteral("sn"));
  // Selects columns a and b over rows 1 and 2; column c and row 3 lie outside.
  grid.SetCurrent(Col(QStringLiteral("a")), 1, TGridRect{Col(QStringLiteral("a")), 1, Col(QStringLiteral("b")), 2});
  // Answering no to the confirmation writes nothing.
  boxes->queueAnswer(mrNo);
  RunDataCommand(*data, TDataCommand::SetNull);
  EXPECT_DB(db, "SELECT count(*) FROM sn WHERE a IS NULL OR b IS NULL", "0");
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown[0].text.startsWith(QStringLiteral("set NULL for (")));
  boxes->queueAnswer(mrYes);
  // With yes, only the selected cells become NULL and the grid shows the null marker in them.
  RunDataCommand(*data, TDataCommand::SetNull);
  EXPECT_DB(db, "SELECT count(*) FROM sn WHERE a IS NULL AND b IS NULL AND c = 'c'", "2");
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(Cell(QStringLiteral("a"), r), nullV);
    EXPECT_EQ(Cell(QStringLiteral("b"), r), nullV);
    EXPECT_EQ(Cell(QStringLiteral("c"), r), QStringLiteral("c"));
  }
  EXPECT_EQ(Cell(QStringLiteral("a"), 3), QStringLiteral("a"));
}

void DataEditCommandsTest::UndoOfAKeyChange(TDb& db) {
  Open(db, {QStringLiteral("CREATE TABLE kc (id INT PRIMARY KEY, v VARCHAR(5))"),
            QStringLiteral("INSERT INTO kc VALUES (1, 'a'), (2, 'b')")},
       QStringLiteral("kc"));
  const int row = Row(QStringLiteral("id"), QStringLiteral("2"));
  // The edited cell is the key column itself, changing 2 to 20.
  Select(QStringLiteral("id"), row);
  Answer(QStringLiteral("20"));
  RunDataCommand(*data, TDataCommand::Edit);
  EXPECT_DB(db, "SELECT id FROM kc ORDER BY id", "1|20");
  // The grid row is re-read by the new key, so its other values remain.
  EXPECT_EQ(Cell(QStringLiteral("v"), row), QStringLiteral("b"));  // re-read by the new key
  // Undo finds the record by the new key 20 and writes 2 back.
  btnHistoryBackClick(*data);
  EXPECT_DB(db, "SELECT id FROM kc ORDER BY id", "1|2");
  EXPECT_EQ(Cell(QStringLiteral("id"), row), QStringLiteral("2"));
  EXPECT_TRUE(boxes->shown.isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();

  // Removing a row from the grid ends the undo.
  Select(QStringLiteral("v"), Row(QStringLiteral("id"), QStringLiteral("1")));
  Answer(QStringLiteral("z"));
  RunDataCommand(*data, TDataCommand::Edit);
  ASSERT_TRUE(data->UndoVisible());
  // Deleting a record ends the pending undo of the earlier edit to record 1.
  Select(QStringLiteral("v"), Row(QStringLiteral("id"), QStringLiteral("2")));
  boxes->queueAnswer(mrYes);
  RunDataCommand(*data, TDataCommand::DeleteRow);
  EXPECT_FALSE(data->UndoVisible());
  // With no undo pending, the back click leaves record 1's 'z' as it is.
  btnHistoryBackClick(*data);
  EXPECT_DB(db, "SELECT v FROM kc", "z");
}

// One test per scenario and engine.
#define EDIT_SCENARIO(name, call)                \
  TEST_F(DataEditCommandsTest, Sqlite##name) {   \
    TDb& db = Sqlite();                          \
    call;                                        \
  }                                              \
  TEST_F(DataEditCommandsTest, MariaDb##name) {  \
    KESTREL_REQUIRE_MARIADB(server);             \
    TFreshMariaDb fresh(server);                 \
    TDb& db = *fresh.record;                     \
    call;                                        \
  }                                              \
  TEST_F(DataEditCommandsTest, Postgres##name) { \
    KESTREL_REQUIRE_POSTGRES(server);            \
    TFreshPostgresSchema fresh(server);          \
    TDb& db = *fresh.record;                     \
    call;                                        \
  }

// Each expands into three tests. The SQLite one uses the fixture's file; the MariaDB and
// PostgreSQL ones each get a fresh database or schema whose record lives for the test body.
// ChangeAndUndo and the insert scenario are written out below because their expectations differ
// per engine.
EDIT_SCENARIO(HostileKeyTouchesOneRow, HostileKeyTouchesOneRow(db))
EDIT_SCENARIO(MissingRecordKeepsTheCell, MissingRecordKeepsTheCell(db))
EDIT_SCENARIO(TwoMatchingRowsChangeNothing, TwoMatchingRowsChangeNothing(db))
EDIT_SCENARIO(PasteStoresExactValues, PasteStoresExactValues(db))
EDIT_SCENARIO(FillWritesTheSeries, FillWritesTheSeries(db))
EDIT_SCENARIO(DeleteRowsAfterConfirmation, DeleteRowsAfterConfirmation(db))
EDIT_SCENARIO(TwoColumnKeyEditsOneRow, TwoColumnKeyEditsOneRow(db))
EDIT_SCENARIO(SetNullOnASelection, SetNullOnASelection(db))
EDIT_SCENARIO(UndoOfAKeyChange, UndoOfAKeyChange(db))

TEST_F(DataEditCommandsTest, SqliteChangeAndUndo) { ChangeAndUndo(Sqlite(), QStringLiteral("12.5"), QStringLiteral("1.5|2.25|3")); }

// DECIMAL(10,2) comes back from MariaDB with two decimals, so the stored and restored texts carry
// trailing zeros.
TEST_F(DataEditCommandsTest, MariaDbChangeAndUndo) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  ChangeAndUndo(*fresh.record, QStringLiteral("12.50"), QStringLiteral("1.50|2.25|3.00"));
}

TEST_F(DataEditCommandsTest, PostgresChangeAndUndo) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  ChangeAndUndo(*fresh.record, QStringLiteral("12.50"), QStringLiteral("1.50|2.25|3.00"));
}

TEST_F(DataEditCommandsTest, PostgresInsertWithAndWithoutGeneratedKey) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  // Rows inserted with an explicit id do not move a PostgreSQL identity, so the identity starts at
  // 6 to give the scenario's expected next key after the explicit 5.
  InsertWithAndWithoutGeneratedKey(*fresh.record, QStringLiteral("INT GENERATED BY DEFAULT AS IDENTITY (START WITH 6) PRIMARY KEY"));
}

// Names and values that break naive quoting are stored byte for byte, and only the row meant.
TEST_F(DataEditCommandsTest, PostgresHostileNamesAndValuesAreStoredExactly) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  // The table and column names hold a double quote, a single quote, a backslash and a space;
  // fTable and fCol quote them for the engine.
  const QString table = QStringLiteral("we\"ird 'tab\\le");
  const QString column = QStringLiteral("co\"l 'x\\");
  Open(db,
       {QStringLiteral("CREATE TABLE ") + db.fTable(table) + QStringLiteral(" (id INT PRIMARY KEY, ") + db.fCol(column) +
            QStringLiteral(" text, b bytea)"),
        QStringLiteral("INSERT INTO ") + db.fTable(table) + QStringLiteral(" VALUES (1, 'one', NULL), (2, 'two', NULL)")},
       table);
  // The value mixes both quote kinds, a backslash, CRLF, LF and a statement terminator followed by
  // a comment.
  const QString hostile = QStringLiteral("a\"b'c\\d\r\ne\nf'); DROP TABLE x; --");
  const int row = Row(QStringLiteral("id"), QStringLiteral("2"));
  ASSERT_GE(row, 1);
  Select(column, row);
  Answer(hostile);
  ASSERT_TRUE(RunDataCommand(*data, TDataCommand::Edit));
  Select(QStringLiteral("b"), row);
  // The bytea cell is typed as hex after a \x prefix, giving three bytes.
  Answer(QStringLiteral("\\x00ff27"));  // bytea edited as hex: 0x00, 0xFF and a quote
  ASSERT_TRUE(RunDataCommand(*data, TDataCommand::Edit));
  const QString select = QStringLiteral("SELECT ") + db.fCol(column) + QStringLiteral(" FROM ") + db.fTable(table) + QStringLiteral(" ORDER BY id");
  EXPECT_EQ(FirstColumn(db, select), QStringLiteral("one|") + hostile);
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT encode(b, 'hex') FROM ") + db.fTable(table) + QStringLiteral(" ORDER BY id")),
            QStringLiteral("NULL|00ff27"));
  // A length of 3 proves the hex text was stored as bytes, not as the text itself.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT length(b) FROM ") + db.fTable(table) + QStringLiteral(" WHERE id = 2")), QStringLiteral("3"));
  // The grid shows the bytes again in the same hex form.
  EXPECT_EQ(Cell(QStringLiteral("b"), row), QStringLiteral("\\x00ff27"));

  // A new row: the hostile text, a NULL kept apart from the empty text, bytes as hex.
  DataEditUi().editRecord = [&](const QString&, QList<TInsertRow>& rows) {
    for (TInsertRow& r : rows) {
      r.included = true;
      if (r.name == QLatin1String("id")) r.value = QStringLiteral("3");
      if (r.name == column) r.value = QString();
      if (r.name == QLatin1String("b")) r.value = QStringLiteral("\\xff00");
    }
    return true;
  };
  ASSERT_TRUE(RunDataCommand(*data, TDataCommand::Insert));
  // The null marker, by contrast, must store NULL in both the text and the bytea column.
  DataEditUi().editRecord = [&](const QString&, QList<TInsertRow>& rows) {
    for (TInsertRow& r : rows) {
      r.included = true;
      if (r.name == QLatin1String("id")) r.value = QStringLiteral("4");
      if (r.name == column) r.value = nullV;
      if (r.name == QLatin1String("b")) r.value = nullV;
    }
    return true;
  };
  ASSERT_TRUE(RunDataCommand(*data, TDataCommand::Insert));
  // coalesce turns NULL into '<null>', so the empty text of record 3 ("||") and the NULL of record
  // 4 are told apart.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT coalesce(") + db.fCol(column) + QStringLiteral(", '<null>') FROM ") + db.fTable(table) +
                                QStringLiteral(" ORDER BY id")),
            QStringLiteral("one|") + hostile + QStringLiteral("||<null>"));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT encode(b, 'hex') FROM ") + db.fTable(table) + QStringLiteral(" ORDER BY id")),
            QStringLiteral("NULL|00ff27|ff00|NULL"));
  EXPECT_TRUE(boxes->shown.isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DataEditCommandsTest, SqliteInsertWithAndWithoutGeneratedKey) {
  // SQLite's autoincrement key continues after the explicit 5 with 6.
  InsertWithAndWithoutGeneratedKey(Sqlite(), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
}

TEST_F(DataEditCommandsTest, MariaDbInsertWithAndWithoutGeneratedKey) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  // MariaDB's auto-increment counter continues after the explicit 5 with 6.
  InsertWithAndWithoutGeneratedKey(*fresh.record, QStringLiteral("INT AUTO_INCREMENT PRIMARY KEY"));
}

TEST_F(DataEditCommandsTest, CopyAndOpenAddressesOfTheSelection) {
  TDb& db = Sqlite();
  Open(db, {QStringLiteral("CREATE TABLE w (id INT PRIMARY KEY, url VARCHAR(40))"),
            QStringLiteral("INSERT INTO w VALUES (1, 'http://a.example'), (2, NULL), (3, 'www.b.example')")},
       QStringLiteral("w"));
  const int c = Col(QStringLiteral("url"));
  // Selects all three url cells, including the NULL one.
  grid.SetCurrent(c, 1, TGridRect{c, 1, c, 3});
  RunDataCommand(*data, TDataCommand::Copy);
  QStringList cells;
  // The expected text joins the three cells with '\r', with a NULL copied as empty text.
  for (int r = 1; r <= 3; ++r) cells << (grid.Cell(c, r) == nullV ? QString() : grid.Cell(c, r));
  EXPECT_EQ(clipboard->text(), cells.join(QLatin1Char('\r')));
  QStringList opened;
  DataEditUi().openAddresses = [&opened](const QStringList& addresses) { opened = addresses; };
  // Two addresses are opened: the NULL cell is left out, and the address without a scheme is
  // passed as it stands.
  RunDataCommand(*data, TDataCommand::OpenWww);
  EXPECT_EQ(opened.size(), 2);
  EXPECT_TRUE(opened.contains(QStringLiteral("www.b.example")));
}

TEST_F(DataEditCommandsTest, SelectAllLoadsEveryPageFirst) {
  TDb& db = Sqlite();
  RunOrFail(db, QStringLiteral("CREATE TABLE many (id INTEGER PRIMARY KEY, v INT)"));
  // A recursive CTE inserts 2500 rows numbered 1 to 2500.
  RunOrFail(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                               "INSERT INTO many SELECT i, i FROM n"));
  Open(db, {}, QStringLiteral("many"));
  // Before SelectAll, the grid's last row carries the 'x' marker rather than the last record.
  ASSERT_EQ(grid.Cell(0, grid.RowCount() - 1), QStringLiteral("x"));
  RunDataCommand(*data, TDataCommand::SelectAll);
  // Header plus all 2500 records, the last one marked as a stored row.
  EXPECT_EQ(grid.RowCount(), 2501);
  EXPECT_EQ(grid.Cell(0, 2500), QStringLiteral("."));
  // The selection spans every data column, from column 1, over every record row.
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, grid.ColCount() - 1, 2500}));
  EXPECT_TRUE(boxes->shown.isEmpty());  // asked only above 5000 rows
}

// Real foreign keys: MariaDB (SQLite has only the program's virtual ones).
TEST_F(DataEditCommandsTest, MariaDbForeignKeyChoiceWritesTheChosenKey) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE parent (id INT PRIMARY KEY, name VARCHAR(10))"));
  RunOrFail(db, QStringLiteral("INSERT INTO parent VALUES (1, 'First'), (2, 'Second')"));
  Open(db, {QStringLiteral("CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, CONSTRAINT fk_parent FOREIGN KEY (parent_id) REFERENCES parent(id))"),
            QStringLiteral("INSERT INTO child VALUES (7, 1)")},
       QStringLiteral("child"));
  // Column 1 of the list is parent_id, the second column of child.
  const TColumnList* columns = data->GetColumns();
  ASSERT_NE(columns, nullptr);
  TColumn& parentId = *(*columns)[1];
  // Builds the choice list by hand: two entries keyed on parent.id, each with the text to show.
  auto fields = std::make_unique<TForeignKeyFieldList>();
  for (const auto& [key, name] : {std::pair{"1", "First"}, std::pair{"2", "Second"}}) {
    auto field = std::make_unique<TForeignKeyField>();
    field->AddKey(QStringLiteral("id"), QString::fromLatin1(key));
    field->value = QString::fromLatin1(name);
    fields->push_back(std::move(field));
  }
  // Attached to parent_id, so Edit offers a choice instead of a text editor.
  parentId.ForeignKeyFields.push_back(std::move(fields));
  Select(QStringLiteral("parent_id"), 1);
  QStringList offered;
  int preselected = -1;
  // Checks the caption and prompt, records the offered texts and the preselected index (0, because
  // the current value 1 is the first key), then picks index 1, whose key is 2.
  DataEditUi().selectItem = [&](const QString& caption, const QString& prompt, int& index, const QStringList& items) {
    EXPECT_EQ(caption, QStringLiteral("parent_id"));
    EXPECT_EQ(prompt, QStringLiteral("Select value:"));
    offered = items;
    preselected = index;
    index = 1;
    return true;
  };
  RunDataCommand(*data, TDataCommand::Edit);
  // Removes the hand-made list from the column again once the edit has run.
  parentId.ForeignKeyFields.clear();
  EXPECT_EQ(offered, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
  EXPECT_EQ(preselected, 0);
  EXPECT_DB(db, "SELECT parent_id FROM child", "2");
  EXPECT_EQ(Cell(QStringLiteral("parent_id"), 1), QStringLiteral("2"));
}

TEST_F(DataEditCommandsTest, MariaDbBooleanChoiceWritesNullAndZero) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  Open(db, {QStringLiteral("CREATE TABLE flags (id INT PRIMARY KEY, f TINYINT(1))"), QStringLiteral("INSERT INTO flags VALUES (1, 1)")},
       QStringLiteral("flags"));
  Select(QStringLiteral("f"), 1);
  QStringList shownValues;
  // Answers taken in order: the first edit sets NULL, the second sets 0.
  QStringList answers = {nullV, QStringLiteral("0")};
  DataEditUi().editBoolean = [&](const QString& caption, const QString& prompt, const QString& nullMarker, QString& value) {
    EXPECT_EQ(caption, QStringLiteral("f"));
    EXPECT_EQ(prompt, QStringLiteral("Change value to:"));
    EXPECT_EQ(nullMarker, nullV);
    // Records the value the editor opens with: first the stored 1, then the null marker left by
    // the first edit.
    shownValues << value;
    value = answers.takeFirst();
    return true;
  };
  RunDataCommand(*data, TDataCommand::Edit);
  EXPECT_DB(db, "SELECT f FROM flags", "NULL");
  EXPECT_EQ(Cell(QStringLiteral("f"), 1), nullV);
  RunDataCommand(*data, TDataCommand::Edit);
  EXPECT_DB(db, "SELECT f FROM flags", "0");
  EXPECT_EQ(shownValues, (QStringList{QStringLiteral("1"), nullV}));
}

TEST_F(DataEditCommandsTest, UndoWithoutAKeyFindsTheRecordByItsValues) {
  TDb& db = Sqlite();
  // No key at all, so the record can be found only by its column values.
  Open(db, {QStringLiteral("CREATE TABLE loose (n INT, t VARCHAR(5))"), QStringLiteral("INSERT INTO loose VALUES (1, 'a'), (2, 'b')")},
       QStringLiteral("loose"));
  const int row = Row(QStringLiteral("n"), QStringLiteral("2"));
  Select(QStringLiteral("t"), row);
  Answer(QStringLiteral("c"));
  RunDataCommand(*data, TDataCommand::Edit);
  EXPECT_DB(db, "SELECT t FROM loose ORDER BY n", "a|c");
  const int other = row == 1 ? 2 : 1;
  // After the swap the edited record sits in row `other`; undo must find it by its values (2, 'c')
  // and write 'b' back there.
  grid.SwapRows(row, other);
  btnHistoryBackClick(*data);
  EXPECT_DB(db, "SELECT t FROM loose ORDER BY n", "a|b");
  EXPECT_EQ(Cell(QStringLiteral("t"), other), QStringLiteral("b"));
  EXPECT_EQ(Cell(QStringLiteral("t"), row), QStringLiteral("a"));
}

TEST_F(DataEditCommandsTest, GoToColumnShowsAHiddenColumn) {
  TDb& db = Sqlite();
  Open(db, {QStringLiteral("CREATE TABLE g (id INT PRIMARY KEY, alpha INT, beta INT)")}, QStringLiteral("g"));
  const int beta = Col(QStringLiteral("beta"));
  // HideCol takes an index one below the grid column, since grid column 0 is the marker column.
  data->HideCol(beta - 1);
  ASSERT_FALSE(grid.ColVisible(beta));
  // Three entries, one per column; the third is beta. value() yields an empty string when the
  // index is out of range.
  DataEditUi().chooseColumn = [](const QStringList& entries) {
    EXPECT_EQ(entries.size(), 3);
    return entries.value(2);
  };
  RunDataCommand(*data, TDataCommand::GoToColumn);
  EXPECT_TRUE(grid.ColVisible(beta));
  EXPECT_EQ(grid.Col(), beta);
}

TEST_F(DataEditCommandsTest, PlaceholderRowOfAnEmptyTableOpensTheRecordEditor) {
  TDb& db = Sqlite();
  Open(db, {QStringLiteral("CREATE TABLE e (id INTEGER PRIMARY KEY, v VARCHAR(5))")}, QStringLiteral("e"));
  // An empty table shows one placeholder row marked '+'.
  ASSERT_EQ(grid.Cell(0, 1), QStringLiteral("+"));
  grid.SetCurrent(2, 1);
  // The placeholder row is not an editable row, so Edit must not open the value editor.
  EXPECT_FALSE(IsEditableRow(*data));
  int asked = 0;
  // The record editor is used once; it includes column v with "v1".
  DataEditUi().editRecord = [&asked](const QString&, QList<TInsertRow>& rows) {
    ++asked;
    rows[1].value = QStringLiteral("v1");
    rows[1].included = true;
    return true;
  };
  // Fails the test if the single-value editor is opened instead.
  DataEditUi().editText = [](const QString&, const QString&, QString&) -> bool {
    ADD_FAILURE() << "the value editor opened";
    return false;
  };
  RunDataCommand(*data, TDataCommand::Edit);
  EXPECT_EQ(asked, 1);
  EXPECT_DB(db, "SELECT v FROM e", "v1");
  // After the insert, the row is marked as a stored record.
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("."));
}
} // namespace
