// SPDX-License-Identifier: GPL-3.0-or-later
// The column, index and key grids and the join menu's lists, filled from a recorded MySQL
// catalog.
#include "CatalogTestSupport.h"

#include "foundation/grid/TStringGrid.h"

namespace {

class CatalogGridsTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("mysql"), TEngine::MySql);
    // The responder chooses a reply by a fragment of each statement, so the tests do not depend on
    // the exact statement text; any other statement gets an empty table.
    runner.responder = [](const QString& statement) {
      if (statement.contains(QStringLiteral("information_schema.`TABLES`"))) {
        // Five tables; "lonely" has one column but no indexes or keys.
        return TCannedReply::Table(kTableColumns, {{"", "1", "customers", "0", "0"}, {"", "1", "items", "0", "0"},
                                                   {"", "1", "notes", "0", "0"}, {"", "1", "orders", "0", "0"},
                                                   {"", "1", "lonely", "0", "0"}});
      }
      if (statement.contains(QStringLiteral("`INFORMATION_SCHEMA`.`COLUMNS`"))) {
        return TCannedReply::Table({"COLUMN_DEFAULT", "TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "COLUMN_TYPE", "IS_NULLABLE",
                                    "COLUMN_KEY", "EXTRA"},
                                   {{nullV, "orders", "id", "int", "int(11)", "NO", "PRI", "auto_increment"},
                                    {"0", "orders", "paid", "tinyint", "tinyint(1)", "YES", "", ""},
                                    {nullV, "lonely", "x", "int", "int(11)", "YES", "", ""}});
      }
      if (statement.contains(QStringLiteral("INFORMATION_SCHEMA.STATISTICS"))) {
        return TCannedReply::Table({"object_name", "index_name", "index_columns_key", "type_desc", "is_primary_key", "is_unique"},
                                   {{"orders", "PRIMARY", "id", "BTREE", "True", "True"},
                                    {"orders", "ix_paid", "paid,id", "BTREE", "False", "False"}});
      }
      // orders references customers, and items and notes reference orders. This gives orders one
      // outgoing and two incoming keys, customers one incoming key, and lonely none.
      if (statement.contains(QStringLiteral("KEY_COLUMN_USAGE"))) {
        return TCannedReply::Table({"TABLE_NAME", "COLUMN_NAME", "CONSTRAINT_NAME", "REFERENCED_TABLE_NAME",
                                    "REFERENCED_COLUMN_NAME", "UPDATE_RULE", "DELETE_RULE"},
                                   {{"orders", "customer_id", "fk_orders_customers", "customers", "id", "RESTRICT", "CASCADE"},
                                    {"items", "order_id", "fk_items_orders", "orders", "id", "NO ACTION", "CASCADE"},
                                    {"notes", "order_id", "fk_notes_orders", "orders", "id", "RESTRICT", "SET NULL"}});
      }
      return TCannedReply::Table({}, {});
    };
    // Eight columns and a header row 0, which every fill below must keep.
    grid.SetSize(8, 1);
    grid.SetRowCells(0, {"", "Name", "Data type", "Default value", "Column type", "Extra", "Nullable", "Description"});
  }
  TStringGrid grid;
};

TEST_F(CatalogGridsTest, ColumnGrid) {
  // The extra rows and the stale cell show that the fill sizes the grid to the header plus one row
  // per column and overwrites old cells.
  grid.SetRowCount(5);
  grid.SetCell(1, 4, QStringLiteral("stale"));
  EXPECT_TRUE(db.AssigneColumnToGrid(QStringLiteral("orders"), grid));
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Row(0).at(1), QStringLiteral("Name"));
  // Traced: id is NOT NULL, so its Nullable cell is empty; its null default is shown empty;
  // auto_increment goes to Extra. paid is YES, so it shows "nullable", with default "0".
  EXPECT_EQ(grid.Row(1), (QStringList{"", "id", "int", "", "int(11)", "auto_increment", "", ""}));
  EXPECT_EQ(grid.Row(2), (QStringList{"", "paid", "tinyint", "0", "tinyint(1)", "", "nullable", ""}));

  // For an unknown table the fill returns false, leaves the header and one blank row, and shows
  // the "Big problem" message.
  EXPECT_FALSE(db.AssigneColumnToGrid(QStringLiteral("nope"), grid));
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Row(1), QStringList(8, QString()));
  EXPECT_EQ(Shown(), QStringList{NotFoundMessage(QStringLiteral("nope"))});
}

TEST_F(CatalogGridsTest, IndexGridAndCaption) {
  // The caption counts the indexes; a table without indexes gets plain "Indexes" instead of
  // "Indexes (0)".
  EXPECT_EQ(db.AssigneIndexToGrid(QStringLiteral("orders"), grid), QStringLiteral("Indexes (2)"));
  ASSERT_EQ(grid.RowCount(), 3);
  // "True" in is_primary_key and is_unique becomes "Primary" and "Unique", and "False" becomes an
  // empty cell.
  EXPECT_EQ(grid.Row(1).mid(0, 6), (QStringList{"", "PRIMARY", "BTREE", "id", "Primary", "Unique"}));
  EXPECT_EQ(grid.Row(2).mid(0, 6), (QStringList{"", "ix_paid", "BTREE", "paid,id", "", ""}));
  EXPECT_EQ(db.AssigneIndexToGrid(QStringLiteral("lonely"), grid), QStringLiteral("Indexes"));
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Row(1), QStringList(8, QString()));
}

TEST_F(CatalogGridsTest, TriggerGridFromTheLoadedRoutines) {
  grid.SetRowCount(4);
  grid.SetCell(1, 3, QStringLiteral("stale"));
  // With no routine list loaded, the caption shows "?", no statement is run, and the stale row is
  // cleared.
  EXPECT_EQ(db.AssigneTriggerToGrid(QStringLiteral("orders"), grid), QStringLiteral("Triggers (?)"));
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(1, 1), QString());
  EXPECT_TRUE(runner.statements.isEmpty());  // the routine list is not loaded for it

  // Filling db.functions directly gives the trigger fill a loaded list. Only the two "TR" entries
  // naming orders are listed, in list order; the procedure and the notes trigger are left out.
  db.functions = std::make_unique<TFunctionList>();
  db.functions->push_back(std::make_unique<TFunction>("TR", QString(), "orders", QString(), "trg_orders_in"));
  db.functions->push_back(std::make_unique<TFunction>("P", QString(), QString(), QString(), "proc"));
  db.functions->push_back(std::make_unique<TFunction>("TR", QString(), "notes", QString(), "trg_notes"));
  db.functions->push_back(std::make_unique<TFunction>("TR", QString(), "orders", QString(), "trg_orders_up"));
  EXPECT_EQ(db.AssigneTriggerToGrid(QStringLiteral("orders"), grid), QStringLiteral("Triggers (2)"));
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("trg_orders_in"));
  EXPECT_EQ(grid.Cell(1, 2), QStringLiteral("trg_orders_up"));
  // A loaded list with no match gives "(0)", unlike the "?" shown when nothing is loaded.
  EXPECT_EQ(db.AssigneTriggerToGrid(QStringLiteral("lonely"), grid), QStringLiteral("Triggers (0)"));
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(1, 1), QString());
}

TEST_F(CatalogGridsTest, KeyGridsShareOneCaption) {
  TStringGrid incoming(6, 1);
  QString caption;
  // The outgoing fill leaves the caption unfinished as "Foreign keys (1", and the incoming fill
  // adds "/2)". The outgoing call must therefore come first and both must share the same caption
  // string.
  db.AssigneFkFromToGrid(QStringLiteral("orders"), grid, caption);
  EXPECT_EQ(caption, QStringLiteral("Foreign keys (1"));
  EXPECT_TRUE(db.AssigneFkToToGrid(QStringLiteral("orders"), incoming, caption));
  EXPECT_EQ(caption, QStringLiteral("Foreign keys (1/2)"));
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Row(1).mid(0, 6), (QStringList{"customer_id", "customers", "id", "RESTRICT", "CASCADE", "fk_orders_customers"}));
  ASSERT_EQ(incoming.RowCount(), 3);
  EXPECT_EQ(incoming.Row(1), (QStringList{"order_id", "items", "id", "NO ACTION", "CASCADE", "fk_items_orders"}));
  EXPECT_EQ(incoming.Row(2), (QStringList{"order_id", "notes", "id", "RESTRICT", "SET NULL", "fk_notes_orders"}));

  db.AssigneFkFromToGrid(QStringLiteral("lonely"), grid, caption);
  EXPECT_FALSE(db.AssigneFkToToGrid(QStringLiteral("lonely"), incoming, caption));
  // With no keys either way, the caption carries no counts at all.
  EXPECT_EQ(caption, QStringLiteral("Foreign keys"));
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(incoming.RowCount(), 2);
  // The incoming grid is cut back to the header plus one blank row.
  EXPECT_EQ(incoming.Row(1), QStringList(6, QString()));

  db.AssigneFkFromToGrid(QStringLiteral("customers"), grid, caption);
  db.AssigneFkToToGrid(QStringLiteral("customers"), incoming, caption);
  // customers has no outgoing keys and one incoming, giving "(0/1)": counts are shown when either
  // side has keys.
  EXPECT_EQ(caption, QStringLiteral("Foreign keys (0/1)"));
}

TEST_F(CatalogGridsTest, JoinMenuLists) {
  QStringList from{QStringLiteral("kept")};
  // The outgoing list is added to, so the existing "kept" entry stays; each entry reads ":column
  // (constraint)", and true means at least one was added.
  EXPECT_TRUE(db.AssigneFkFromToComboBox(QStringLiteral("orders"), from));
  EXPECT_EQ(from, (QStringList{"kept", ":customer_id (fk_orders_customers)"}));
  QStringList none;
  EXPECT_FALSE(db.AssigneFkFromToComboBox(QStringLiteral("lonely"), none));
  QStringList to{QStringLiteral("old")};
  // The incoming list is replaced, so "old" is dropped; entries read "table (constraint)". With no
  // keys the list is left empty and false is returned.
  EXPECT_TRUE(db.AssigneFkToToComboBox(QStringLiteral("orders"), to));
  EXPECT_EQ(to, (QStringList{"items (fk_items_orders)", "notes (fk_notes_orders)"}));
  EXPECT_FALSE(db.AssigneFkToToComboBox(QStringLiteral("lonely"), to));
  EXPECT_TRUE(to.isEmpty());
}
} // namespace
