// SPDX-License-Identifier: GPL-3.0-or-later
// The statements an export with dependent rows sends to MS SQL, as exact text: the parent
// rows' script reads the referenced key, each child script takes the parent's new key
// through IDENT_CURRENT; no SET line between them.
#include "catalog/CatalogTestSupport.h"
#include "foundation/sql/SqlErrors.h"
#include "query/export/ExportTable.h"

#include <array>

namespace {
// The fixture builds a two-table catalog on a recorded MS SQL runner: orders, and lines whose
// order_id refers to orders.id; the tests check the statements the runner records and the result
// sets it was queued to answer.
class ExportTableMsSqlTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
    db.tables = std::make_unique<TTableList>();
    // Only the table name is set for each table; the other constructor arguments stay empty or
    // zero.
    for (const char* name : {"orders", "lines"})
      db.tables->push_back(std::make_unique<TTable>(1, QString(), 0, 0, QString(), QString::fromLatin1(name)));
    db.indexes = std::make_unique<TCatalogMap<TIndex>>();
    db.Columns = std::make_unique<TCatalogMap<TColumn>>();
    db.fks = std::make_unique<TCatalogMap<TFk>>();
    // table, column, key, extra
    const std::vector<std::array<const char*, 4>> columns{{"orders", "id", "PRI", " IDENTITY(1,1)"},
                                                          {"orders", "note", "", ""},
                                                          {"lines", "id", "PRI", " IDENTITY(1,1)"},
                                                          {"lines", "order_id", "", ""},
                                                          {"lines", "qty", "", ""}};
    // Every column is int; the id columns carry key "PRI" and the " IDENTITY(1,1)" extra, and the
    // expected INSERT text leaves exactly those columns out, so orders lists only [note] and lines
    // lists [order_id], [qty].
    for (const auto& [table, name, key, extra] : columns) {
      auto column = std::make_unique<TColumn>();
      column->table = QString::fromLatin1(table);
      column->name = QString::fromLatin1(name);
      column->dataType = QStringLiteral("int");
      column->columnKey = QString::fromLatin1(key);
      column->extra = QString::fromLatin1(extra);
      // Ensure(table) gives that table's list, so the columns are grouped per table in the order
      // of the vector above.
      db.Columns->Ensure(column->table).push_back(std::move(column));
    }
    auto fk = std::make_unique<TFk>();
    fk->table = QStringLiteral("lines");
    fk->referencedTable = QStringLiteral("orders");
    fk->constraint = QStringLiteral("FK_lines_orders");
    // AddRef pairs the child column order_id with the parent column id; the child script filters
    // on [order_id] with the parent's id.
    fk->AddRef(QStringLiteral("order_id"), QStringLiteral("id"));
    // The key is filed under the referenced table, orders, not under lines; exporting orders is
    // expected to reach lines through it.
    db.fks->Ensure(QStringLiteral("orders")).push_back(std::move(fk));
  }
};

TEST_F(ExportTableMsSqlTest, ParentAndChildStatementsAreExact) {
  // The queued result sets answer the recorded statements in order: the parents' script gets rows
  // for ids 1 and 2, the child script for id 1 gets one row, and the child script for id 2 gets
  // none.
  runner.QueueRows({"statement", "id"}, {{"INSERT INTO [orders] ([note]) VALUES (N'a');", "1"},
                                         {"INSERT INTO [orders] ([note]) VALUES (N'b');", "2"}});
  runner.QueueRows({"statement", "id"}, {{"INSERT INTO [lines] ([order_id], [qty]) VALUES (IDENT_CURRENT(N'orders'), N'5');", "10"}});
  runner.QueueRows({"statement", "id"}, {});
  const TExportOutcome out = ExportTable(db, *db.GetTableByName(QStringLiteral("orders")),
                                         QStringLiteral("SELECT * FROM [orders] WHERE [id] > 0 ORDER BY [id]"),
                                         {TExportStatements::Insert, true, false});
  ASSERT_TRUE(out.Ok()) << out.error.toStdString();
  // One template serves every parent, with %1 for the parent's id. order_id is written as the
  // literal IDENT_CURRENT(N''orders'') rather than read from the row, and qty is quoted with its
  // quotes doubled unless it is null.
  const QString child = QStringLiteral(
      "SELECT CONCAT(N'INSERT INTO [lines] ([order_id], [qty]) VALUES (', N'IDENT_CURRENT(N''orders'')', N', ', "
      "case when [qty] is null then 'null' else CONCAT(N'N''', replace([qty], '''', ''''''), N'''') end, N');'), [id] "
      "FROM [lines] WHERE [order_id] = N'%1';");
  // Exactly three statements are recorded: the parents' SELECT, which keeps the caller's WHERE and
  // ORDER BY and gains a closing ';', then one child SELECT per parent row, child.arg(1) and
  // child.arg(2).
  EXPECT_EQ(runner.statements,
            (QStringList{QStringLiteral("SELECT CONCAT(N'INSERT INTO [orders] ([note]) VALUES (', case when [note] is null then "
                                        "'null' else CONCAT(N'N''', replace([note], '''', ''''''), N'''') end, N');'), [id] "
                                        "FROM [orders] WHERE [id] > 0 ORDER BY [id];"),
                         child.arg(1), child.arg(2)}));
  // Each parent line is followed by its children's lines and then an empty line: order a has one
  // child, and order b has none, so only "" follows it.
  EXPECT_EQ(out.lines, (QStringList{"INSERT INTO [orders] ([note]) VALUES (N'a');",
                                    "INSERT INTO [lines] ([order_id], [qty]) VALUES (IDENT_CURRENT(N'orders'), N'5');", "",
                                    "INSERT INTO [orders] ([note]) VALUES (N'b');", ""}));
}

TEST_F(ExportTableMsSqlTest, AFailingChildStatementLeavesNoLines) {
  runner.QueueRows({"statement", "id"}, {{"INSERT INTO [orders] ([note]) VALUES (N'a');", "1"}});
  // The script for the single parent row's children fails with a driver error.
  runner.QueueError(SqlDriverMessage(TEngine::MsSql, QStringLiteral("Invalid object name 'lines'.")));
  const TExportOutcome out =
      ExportTable(db, *db.GetTableByName(QStringLiteral("orders")), QString(), {TExportStatements::Insert, true, false});
  EXPECT_TRUE(out.error.contains(QStringLiteral("Invalid object name"))) << out.error.toStdString();
  // The parent line read before the failure is dropped as well: only the error comes back.
  EXPECT_TRUE(out.lines.isEmpty());
}
} // namespace
