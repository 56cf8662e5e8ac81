// SPDX-License-Identifier: GPL-3.0-or-later
// The MS SQL catalog statements, checked as exact text through the recording runner.
#include "CatalogTestSupport.h"

namespace {
// Column names of the rows QueueAllTableColumns queues, in the same order as the values in each
// row.
const QStringList kColumnColumns{"description", "COLUMN_DEFAULT", "COLUMN_KEY", "TABLE_NAME", "COLUMN_NAME",
                                 "DATA_TYPE", "COLUMN_TYPE", "EXTRA", "IS_NULLABLE"};

// Exact text of the table list, compared with ==, so every space, \r\n and inline comment matters.
// Tables come as TYPE 1, with row count and size in bytes (total pages * 8 * 1024). Views come as
// TYPE 2 with zeros. Ordering by TYPE then name puts all views after the tables.
const QString kTablesSql = QStringLiteral(
    "SELECT TABLE_DESC, [TYPE], TABLE_NAME, TABLE_ROWS, SIZE FROM (SELECT tableDesc.value AS TABLE_DESC, 1 AS TYPE, "
    "t.NAME AS TABLE_NAME, /*s.Name AS SchemaName,*/ \r\n"
    "p.rows AS TABLE_ROWS, SUM(a.total_pages) * 8 * 1024 AS SIZE /*, SUM(a.used_pages) * 8 * 1024 AS UsedSpace*/    \r\n"
    "FROM sys.tables t \r\n"
    "INNER JOIN sys.indexes i ON t.OBJECT_ID = i.object_id \r\n"
    "INNER JOIN sys.partitions p ON i.object_id = p.OBJECT_ID AND i.index_id = p.index_id \r\n"
    "INNER JOIN sys.allocation_units a ON p.partition_id = a.container_id  \r\n"
    "LEFT OUTER JOIN sys.schemas s ON t.schema_id = s.schema_id \r\n"
    "left join sys.extended_properties tableDesc on t.object_id = tableDesc.major_id and tableDesc.name = "
    "'TableDescription'\r\n"
    "WHERE t.is_ms_shipped = 0 AND i.OBJECT_ID > 255 and filter_definition is null \r\n"
    "GROUP BY tableDesc.value, t.Name, s.Name, p.Rows \r\n"
    ") as t\r\n"
    "UNION ALL\r\n"
    "SELECT '' AS TABLE_DESC, 2 AS TYPE, name AS TABLE_NAME, 0 AS TABLE_ROWS, 0 AS SIZE FROM sys.views\r\n"
    "order by [TYPE], TABLE_NAME");

// Exact text of the real foreign-key statement, leading and trailing spaces included.
const QString kFksSql = QStringLiteral(
    " SELECT     f.name CONSTRAINT_NAME    ,OBJECT_NAME(f.parent_object_id) TABLE_NAME    ,COL_NAME(fc.parent_object_id, "
    "fc.parent_column_id) COLUMN_NAME    ,OBJECT_NAME (f.referenced_object_id) REFERENCED_TABLE_NAME    "
    ",COL_NAME(fc.referenced_object_id, fc.referenced_column_id) REFERENCED_COLUMN_NAME    "
    ",delete_referential_action_desc DELETE_RULE    ,update_referential_action_desc UPDATE_RULE FROM sys.foreign_keys "
    "AS f INNER JOIN sys.foreign_key_columns AS fc    ON f.object_id = fc.constraint_object_id ");

// Exact text reading the virtual keys: one row per column pair, joined to its key row through
// _fake_fk_id.
const QString kFakeFksSql = QStringLiteral(
    "select f.id, [table]\r\n, [ref_table]\r\n, [column]\r\n, [ref_column]\r\n from [_fake_fk_ref] AS fr inner join "
    "_fake_fk AS f on fr._fake_fk_id = f.id");

class MsSqlCatalogTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
  }
  // 6442450944 is 6 * 1024 * 1024 * 1024, too large for 32 bits, so it checks that sizes are kept
  // as 64-bit values. With true, the list also contains the two virtual-key tables _fake_fk and
  // _fake_fk_ref.
  void QueueTables(bool withFakeTables = false) {
    QList<QStringList> rows{{"Orders of the shop", "1", "orders", "120", "6442450944"},
                            {"", "1", "customers", "7", "16384"},
                            {"", "2", "v_orders", "0", "0"}};
    if (withFakeTables) {
      rows << QStringList{"", "1", "_fake_fk", "1", "8192"} << QStringList{"", "1", "_fake_fk_ref", "2", "8192"};
    }
    runner.QueueRows(kTableColumns, rows);
  }
  void QueueAllTableColumns() {
    // The three rows span two tables. IS_NULLABLE comes as "0"/"1", nullV is a null
    // COLUMN_DEFAULT, and the " IDENTITY(1,1)" in EXTRA is what marks id as auto-increment.
    runner.QueueRows(kColumnColumns, {{"Key", nullV, "PRI", "orders", "id", "int", "int", " IDENTITY(1,1)", "0"},
                                      {"", nullV, "", "customers", "id", "int", "int", "", "0"},
                                      {"", "('x')", "", "orders", "note", "nvarchar", "nvarchar(MAX)", "", "1"}});
  }
};

TEST_F(MsSqlCatalogTest, TableListStatementAndRows) {
  QueueTables();
  const TTableList* tables = db.GetTables();
  ASSERT_NE(tables, nullptr);
  // The tables are read with exactly one statement.
  ASSERT_EQ(runner.statements, QStringList{kTablesSql});
  ASSERT_EQ(tables->size(), 3u);
  const TTable& orders = *tables->at(0);
  EXPECT_EQ(orders.Name, QStringLiteral("orders"));
  EXPECT_TRUE(orders.isTable());
  EXPECT_EQ(orders.Description, QStringLiteral("Orders of the shop"));
  EXPECT_EQ(orders.Rows, 120);
  EXPECT_EQ(orders.Size, qint64(6442450944));
  EXPECT_TRUE(tables->at(2)->isView());
  // DbSize adds the table sizes, 6442450944 + 16384 + 0 for the view; MaxTableSize is the largest,
  // 6442450944.
  EXPECT_EQ(db.DbSize(), qint64(6442450944) + 16384);
  EXPECT_EQ(db.MaxTableSize(), qint64(6442450944));
  // Cached: no second statement.
  EXPECT_EQ(db.GetTables(), tables);
  // Name lookup on tables is exact: "customers" is found, "CUSTOMERS" is not.
  EXPECT_EQ(db.GetTableByName(QStringLiteral("customers")), tables->at(1).get());
  EXPECT_EQ(db.GetTableByName(QStringLiteral("CUSTOMERS")), nullptr);
  EXPECT_EQ(runner.statements.size(), 1);
}

TEST_F(MsSqlCatalogTest, AnEmptyNameAsksNothing) {
  // An empty name returns null before any statement is sent, and no message is shown.
  EXPECT_EQ(db.GetColumns(QString()), nullptr);
  EXPECT_TRUE(runner.statements.isEmpty());
  EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(MsSqlCatalogTest, RealKeysOnlyOnTables) {
  // The first constructor argument is the type from the table list, 1 for a table and 2 for a
  // view; here a key may be created only on the table.
  EXPECT_TRUE(db.IsFKCreationAllowedFor(TTable(1, QString(), 0, 0, QString(), QStringLiteral("t"))));
  EXPECT_FALSE(db.IsFKCreationAllowedFor(TTable(2, QString(), 0, 0, QString(), QStringLiteral("v"))));
}

TEST_F(MsSqlCatalogTest, TableColumnsComeInOneStatement) {
  QueueTables();
  QueueAllTableColumns();
  const TColumnList* orders = db.GetColumns(QStringLiteral("orders"));
  ASSERT_NE(orders, nullptr);
  // The first statement is the table list; the second reads the columns of all tables at once.
  ASSERT_EQ(runner.statements.size(), 2);
  const QString sql = runner.statements.at(1);
  // The statement is checked by fragments, not as whole text, so parts between them may change
  // without failing the test.
  for (const char* fragment :
       {"select p.value AS description, c2.COLUMN_DEFAULT, case when ic.object_id is not null then 'PRI' else '' end AS COLUMN_KEY   , t.name as TABLE_NAME , c.name as COLUMN_NAME , TYPE_NAME(c.user_type_id) as DATA_TYPE , ",
        " as COLUMN_TYPE ", " as EXTRA ", ", c.is_nullable as IS_NULLABLE ", "from sys.columns c ",
        "sys.computed_columns cc (NOLOCK)", "where c.is_hidden = 0 ", "order by c.column_id",
        "ind.is_primary_key = 1", "' FILESTREAM'", "' SPARSE'", "' IDENTITY(' + cast(IDENT_SEED(", "' ROWGUIDCOL'",
        "then 'MAX'", "c.precision = 53"}) {
    EXPECT_TRUE(sql.contains(QString::fromUtf8(fragment))) << fragment;
  }
  // Two of the three queued rows belong to orders; the customers row goes to its own list.
  ASSERT_EQ(orders->size(), 2u);
  const TColumn& id = *orders->at(0);
  EXPECT_EQ(id.table, QStringLiteral("orders"));
  EXPECT_EQ(id.Description, QStringLiteral("Key"));
  EXPECT_TRUE(id.isPrimary());
  EXPECT_TRUE(id.isAutoIncrement());
  EXPECT_FALSE(id.isNullable);
  // A null default becomes an empty QString.
  EXPECT_EQ(id.defaultValue, QString());
  EXPECT_TRUE(orders->at(1)->isNullable);
  EXPECT_EQ(orders->at(1)->defaultValue, QStringLiteral("('x')"));
  EXPECT_EQ(orders->at(1)->columnType, QStringLiteral("nvarchar(MAX)"));
  // The other table came with the same statement.
  ASSERT_NE(db.GetColumns(QStringLiteral("customers")), nullptr);
  EXPECT_EQ(db.GetColumns(QStringLiteral("customers"))->size(), 1u);
  // Still two statements: the customers columns were taken from the earlier read.
  EXPECT_EQ(runner.statements.size(), 2);
}

// The schema's statement leaves the views out: a view is read alone, beside the tables'
// lists, which stay the same objects.
TEST_F(MsSqlCatalogTest, AViewAfterATableLoadsTheViewAloneBesideTheTables) {
  QueueTables();
  QueueAllTableColumns();
  const TColumnList* orders = db.GetColumns(QStringLiteral("orders"));
  ASSERT_NE(orders, nullptr);
  // View rows use "NO"/"YES" for IS_NULLABLE, unlike the "0"/"1" of the table rows, and come with
  // their own set of columns.
  runner.QueueRows({"COLUMN_DEFAULT", "TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "COLUMN_TYPE", "IS_NULLABLE", "COLUMN_KEY", "EXTRA"},
                   {{nullV, "v_orders", "id", "int", "", "NO", "", ""}, {nullV, "v_orders", "note", "nvarchar", "", "YES", "", ""}});
  const TColumnList* view = db.GetColumns(QStringLiteral("v_orders"));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(runner.statements.size(), 3);
  // The view is read from INFORMATION_SCHEMA.COLUMNS, with its name in an N'' literal and the
  // columns in their ordinal order.
  EXPECT_EQ(runner.statements.at(2),
            QStringLiteral("SELECT COLUMN_DEFAULT as COLUMN_DEFAULT, TABLE_NAME, COLUMN_NAME, DATA_TYPE, '' AS COLUMN_TYPE, "
                           "IS_NULLABLE, '' as COLUMN_KEY, '' AS EXTRA FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = "
                           "N'v_orders' ORDER BY ORDINAL_POSITION"));
  ASSERT_EQ(view->size(), 2u);
  EXPECT_FALSE(view->at(0)->isNullable);
  EXPECT_TRUE(view->at(1)->isNullable);
  // Three lists: orders, customers and v_orders.
  EXPECT_EQ(db.Columns->Count(), 3);  // the view beside the two tables

  // Later lookups return the same pointers as before, so loading the view did not rebuild the
  // tables' lists.
  EXPECT_EQ(db.GetColumns(QStringLiteral("orders")), orders);
  EXPECT_EQ(db.GetColumns(QStringLiteral("v_orders")), view);
  EXPECT_EQ(runner.statements.size(), 3);  // nothing read again
  EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(MsSqlCatalogTest, AViewNameIsOneLiteral) {
  // Only a view is listed, so the second statement is the view's own read, with no all-tables
  // columns statement before it.
  runner.QueueRows(kTableColumns, {{"", "2", "it's", "0", "0"}});
  runner.QueueRows({"TABLE_NAME", "COLUMN_NAME"}, {{"it's", "a"}});
  ASSERT_NE(db.GetColumns(QStringLiteral("it's")), nullptr);
  // The quote in "it's" is doubled inside the literal, giving N'it''s'.
  EXPECT_TRUE(runner.statements.at(1).endsWith(QStringLiteral("WHERE TABLE_NAME = N'it''s' ORDER BY ORDINAL_POSITION")));
}

TEST_F(MsSqlCatalogTest, IndexStatementAndRows) {
  // The third row is a heap on table log; "---" stands where the statement's ISNULL found no index
  // name or key columns.
  runner.QueueRows({"object_name", "index_name", "index_id", "type", "type_desc", "fill_factor", "is_unique", "is_primary_key",
                    "is_unique_constraint", "index_columns_key", "index_columns_include"},
                   {{"orders", "PK_orders", "1", "1", "CLUSTERED", "0", "1", "1", "0", "id", nullV},
                    {"orders", "IX_orders_date", "2", "2", "NONCLUSTERED", "0", "0", "0", "0", "order_date, id", "note"},
                    {"log", "---", "0", "0", "HEAP", "0", "0", "0", "0", "---", nullV}});
  const TIndexList* indexes = db.GetIndexes(QStringLiteral("orders"));
  ASSERT_NE(indexes, nullptr);
  ASSERT_EQ(runner.statements.size(), 1);
  const QString sql = runner.statements.at(0);
  for (const char* fragment :
       {"ISNULL(sys.indexes.[name], '---') AS index_name", "ISNULL(Index_Columns.index_columns_key, '---') AS index_columns_key",
        "is_included_column = 0", "ORDER BY key_ordinal FOR XML PATH('')", "is_included_column = 1",
        "ORDER BY index_column_id FOR XML PATH('')", "LEFT(index_columns_key, LEN(index_columns_key) - 1)",
        "CROSS APPLY", "WHERE sys.schemas.[name] LIKE 'dbo'",
        "ORDER BY is_primary_key DESC, is_unique DESC, sys.indexes.[name]"}) {
    EXPECT_TRUE(sql.contains(QString::fromUtf8(fragment))) << fragment;
  }
  // Only the two orders rows make up the list for orders.
  ASSERT_EQ(indexes->size(), 2u);
  EXPECT_TRUE(indexes->at(0)->is_primaryKey);
  EXPECT_TRUE(indexes->at(0)->is_unique);
  EXPECT_EQ(indexes->at(1)->columns, QStringLiteral("order_date, id"));
  EXPECT_FALSE(indexes->at(1)->is_unique);
  EXPECT_EQ(indexes->at(1)->indexType, QStringLiteral("NONCLUSTERED"));
  // The log heap is found under "---", so rows for other tables were kept from the same single
  // statement.
  EXPECT_EQ(db.GetIndexByName(QStringLiteral("log"), QStringLiteral("---"))->indexType, QStringLiteral("HEAP"));
  // An unknown table gives null and, as the next check shows, sends no new statement.
  EXPECT_EQ(db.GetIndexes(QStringLiteral("missing")), nullptr);
  EXPECT_EQ(runner.statements.size(), 1);
  EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(MsSqlCatalogTest, ForeignKeysThenVirtualKeys) {
  runner.QueueRows({"CONSTRAINT_NAME", "TABLE_NAME", "COLUMN_NAME", "REFERENCED_TABLE_NAME", "REFERENCED_COLUMN_NAME",
                    "DELETE_RULE", "UPDATE_RULE"},
                   {{"FK_orders_customers", "orders", "customer_id", "customers", "id", "CASCADE", "NO_ACTION"}});
  QueueTables(true);
  runner.QueueRows({"id", "table", "ref_table", "column", "ref_column"},
                   {{"4", "invoices", "customers", "cust_no", "no"}, {"4", "invoices", "customers", "cust_year", "year"}});
  const TFkList* incoming = db.GetFks(QStringLiteral("customers"));
  ASSERT_NE(incoming, nullptr);
  // Real keys are read first, then the table list, then the virtual keys.
  ASSERT_EQ(runner.statements, (QStringList{kFksSql, kTablesSql, kFakeFksSql}));
  ASSERT_EQ(incoming->size(), 2u);
  // The real key comes before the virtual one in the list of keys pointing at customers.
  const TFk& real = *incoming->at(0);
  EXPECT_FALSE(real.fake);
  EXPECT_EQ(real.onDelete, QStringLiteral("CASCADE"));
  EXPECT_EQ(real.onUpdate, QStringLiteral("NO_ACTION"));
  const TFk& fake = *incoming->at(1);
  EXPECT_TRUE(fake.fake);
  // A virtual key's name is "CONSTRAINT_FAKE_" followed by its id, here 4.
  EXPECT_EQ(fake.constraint, QStringLiteral("CONSTRAINT_FAKE_4"));
  // Both queued rows have id 4, so they form one key whose columns are joined with ", ".
  EXPECT_EQ(fake.columnsCsv(false), QStringLiteral("cust_no, cust_year"));
  // Virtual keys carry no delete or update rule.
  EXPECT_TRUE(fake.onDelete.isEmpty());
  EXPECT_EQ(db.GetFkByName(QStringLiteral("CONSTRAINT_FAKE_4")), &fake);
  EXPECT_EQ(runner.statements.size(), 3);
}

TEST_F(MsSqlCatalogTest, VirtualKeyTablesAreCreatedWhenMissing) {
  // Two statements, one per table. Each CREATE TABLE is guarded by "if not exists", so running it
  // where the table exists changes nothing. The inner quotes are doubled because the text sits
  // inside EXEC('...').
  db.createFakeTables();
  ASSERT_EQ(runner.statements.size(), 2);
  EXPECT_EQ(runner.statements.at(0),
            QStringLiteral("EXEC(' if not exists (select * from sysobjects where name=''_fake_fk'' and xtype=''U'')\r\n"
                           " CREATE TABLE [_fake_fk] (\r\n"
                           " [id]         INT                                       identity(1,1),\r\n"
                           " [table]      NVARCHAR(200)                                      NULL,\r\n"
                           " [ref_table]  NVARCHAR(200)                                      NULL,\r\n"
                           " CONSTRAINT   [PK___fake_fk]  PRIMARY KEY CLUSTERED    ([id] asc) )')"));
  // The pair table's foreign key uses ON DELETE CASCADE, so deleting a key row in _fake_fk also
  // deletes its column pairs.
  EXPECT_EQ(runner.statements.at(1),
            QStringLiteral("EXEC(' if not exists (select * from sysobjects where name=''_fake_fk_ref'' and xtype=''U'')\r\n"
                           " CREATE TABLE [_fake_fk_ref] (\r\n"
                           " [id]           INT                                       identity(1,1),\r\n"
                           " [_fake_fk_id]  INT                                                NULL,\r\n"
                           " [column]       NVARCHAR(200)                                      NULL,\r\n"
                           " [ref_column]   NVARCHAR(200)                                      NULL,\r\n"
                           " CONSTRAINT   [PK___fake_fk_ref]  PRIMARY KEY CLUSTERED    ([id] asc) ,\r\n"
                           " CONSTRAINT [FK__fake_fk_ref__fake_fk] FOREIGN KEY ([_fake_fk_id]) REFERENCES [_fake_fk] (id)  "
                           "ON DELETE CASCADE )')"));
}

TEST_F(MsSqlCatalogTest, ScriptOfAVirtualKey) {
  // GetSqlFk only builds text; nothing is queued or sent to the runner.
  TFk fk;
  fk.table = QStringLiteral("invoices");
  // The quote in O'Hara checks escaping: the script must hold N'O''Hara'.
  fk.referencedTable = QStringLiteral("O'Hara");
  fk.AddRef(QStringLiteral("cust_no"), QStringLiteral("no"));
  fk.AddRef(QStringLiteral("cust_year"), QStringLiteral("year"));
  // @@IDENTITY gives the id just inserted into _fake_fk, and each column pair is inserted with
  // that id. The script ends with a GO batch separator and blank lines.
  EXPECT_EQ(db.GetSqlFk(fk),
            QStringLiteral("BEGIN\r\n  DECLARE @last_id VARCHAR(MAX);\r\n\r\n"
                           "  INSERT INTO [_fake_fk] ([table], [ref_table]) VALUES (N'invoices', N'O''Hara')\r\n"
                           "  SET @last_id = @@IDENTITY\r\n\r\n"
                           "  INSERT INTO [_fake_fk_ref] ([_fake_fk_id], [column], [ref_column]) VALUES (@last_id, N'cust_no', N'no')\r\n"
                           "  INSERT INTO [_fake_fk_ref] ([_fake_fk_id], [column], [ref_column]) VALUES (@last_id, N'cust_year', N'year')\r\n"
                           "END\r\nGO\r\n\r\n"));
}

TEST_F(MsSqlCatalogTest, DefinitionsOfViewAndTable) {
  TTable view(2, QString(), 0, 0, QString(), QStringLiteral("v_orders"));
  runner.QueueRows({"definition"}, {{"CREATE  VIEW v_orders AS SELECT 1 AS a -- CREATE VIEW"}});
  // Both "CREATE  VIEW" with two spaces and the "CREATE VIEW" inside the trailing comment become
  // "CREATE OR ALTER VIEW", so the rewrite accepts runs of spaces and replaces every occurrence.
  EXPECT_EQ(view.GetDefinitionMsSql(db, runner), QStringLiteral("CREATE OR ALTER VIEW v_orders AS SELECT 1 AS a -- CREATE OR ALTER VIEW"));
  // The view name is wrapped in brackets inside N'' and limited to type 'V'.
  EXPECT_EQ(runner.statements.at(0),
            QStringLiteral("select definition from sys.objects o\r\njoin sys.sql_modules m on m.object_id = o.object_id\r\n"
                           "where o.object_id = object_id(N'[v_orders]')\r\nand o.type = 'V'"));
  TTable table(1, QString(), 0, 0, QString(), QStringLiteral("orders"));
  runner.QueueRows({"SchemaName", "TableName", "Item"}, {{"dbo", "orders", "\nCREATE TABLE [dbo].[orders] (\n);\n"}});
  // The leading and trailing line breaks of the Item text are trimmed away.
  EXPECT_EQ(table.GetDefinitionMsSql(db, runner), QStringLiteral("CREATE TABLE [dbo].[orders] (\n);"));
  EXPECT_EQ(runner.statements.at(1), QStringLiteral("sp_GetDDL N'orders'"));
  // Fetched once.
  EXPECT_EQ(table.GetDefinitionMsSql(db, runner), QStringLiteral("CREATE TABLE [dbo].[orders] (\n);"));
  // The second call was answered from the table's stored definition.
  EXPECT_EQ(runner.statements.size(), 2);
  // clearDefinition drops the stored text, so the next call runs sp_GetDDL again and returns the
  // new row.
  table.clearDefinition();
  runner.QueueRows({"SchemaName", "TableName", "Item"}, {{"dbo", "orders", "again"}});
  EXPECT_EQ(table.GetDefinitionMsSql(db, runner), QStringLiteral("again"));
}

TEST_F(MsSqlCatalogTest, DateColumnsAndBuckets) {
  TColumn when;
  when.name = QStringLiteral("created");
  when.dataType = QStringLiteral("datetime2");
  TColumn count;
  count.name = QStringLiteral("qty");
  count.dataType = QStringLiteral("int");
  // Date types are converted with style 126, the ISO 8601 form; other types are only put in
  // brackets.
  EXPECT_EQ(db.GetDateColumn(when), QStringLiteral("CONVERT(varchar, [created], 126)"));
  EXPECT_EQ(db.GetDateColumn(count), QStringLiteral("[qty]"));
  // DATEADD(unit, DATEDIFF(unit, 0, x), 0) counts whole units from day 0 and adds them back,
  // cutting x down to the start of its month or minute; style 120 then formats it as text.
  EXPECT_EQ(db.getSqlColumnToAfterType(when, atMonths),
            QStringLiteral("convert(varchar(25), DATEADD(month, DATEDIFF(month, 0, [created]), 0), 120)"));
  EXPECT_EQ(db.getSqlColumnToAfterType(when, atMinutes),
            QStringLiteral("convert(varchar(25), DATEADD(minute, DATEDIFF(minute, 0, [created]), 0), 120)"));
  // For seconds no cutting is done, since style 120 already shows no fraction of a second.
  EXPECT_EQ(db.getSqlColumnToAfterType(when, atSeconds), QStringLiteral("convert(varchar(25), [created], 120)"));
}
} // namespace
