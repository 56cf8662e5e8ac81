// SPDX-License-Identifier: GPL-3.0-or-later
// The MS SQL scripts, checked as exact text on a catalog held in memory (the recording
// runner answers the few statements that run).
#include "CatalogTestSupport.h"

namespace {
// Checks the MS SQL script builders against exact expected text. SetUp registers four tables and
// empty index, column and foreign-key maps. The Add helpers append entries keyed by table name, so
// each test adds only the rows it needs before calling a script method. Most builders only format
// text and leave the runner's statement list empty. The file-path and create-table tests first
// queue result rows on the runner, then check both the returned text and the exact statements
// sent.
class TDbScriptsMsSqlTest : public TRecordedCatalogTest {
protected:
  // The base SetUp must run before SetUpRecord, which sets the record to the MsSql driver so the
  // script methods take their MS SQL branch.
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
    // The list is rebuilt for every test. All four tables share id 1 and empty other fields, so
    // Table() can only tell them apart by name.
    db.tables = std::make_unique<TTableList>();
    for (const char* name : {"orders", "lines", "customers", "notes"})
      db.tables->push_back(std::make_unique<TTable>(1, QString(), 0, 0, QString(), QString::fromLatin1(name)));
    // The three maps start empty, so a test sees only the indexes, columns and keys it adds
    // itself.
    db.indexes = std::make_unique<TCatalogMap<TIndex>>();
    db.Columns = std::make_unique<TCatalogMap<TColumn>>();
    db.fks = std::make_unique<TCatalogMap<TFk>>();
  }
  // columns is the comma-separated list as the catalog stores it, for example "MANDANT, ID".
  // primary marks the primary-key constraint, which is scripted as ALTER TABLE instead of CREATE
  // INDEX.
  void AddIndex(const QString& table, const QString& name, const QString& columns, bool primary) {
    auto index = std::make_unique<TIndex>();
    index->table = table;
    index->name = name;
    index->columns = columns;
    index->is_primaryKey = primary;
    db.indexes->Ensure(table).push_back(std::move(index));
  }
  // key and extra default to empty. Passing "PRI" marks a key column, and extra carries text such
  // as an identity clause.
  void AddColumn(const QString& table, const QString& name, const QString& dataType, const QString& key = QString(),
                 const QString& extra = QString()) {
    auto column = std::make_unique<TColumn>();
    column->table = table;
    column->name = name;
    column->dataType = dataType;
    column->columnKey = key;
    column->extra = extra;
    db.Columns->Ensure(table).push_back(std::move(column));
  }
  // Returns a reference to the stored key so a test can pass it on, for example as the master key
  // of an insert script.
  TFk& AddFk(const QString& table, const QString& column, const QString& referenced, const QString& refColumn,
             bool fake) {
    auto fk = std::make_unique<TFk>();
    fk->table = table;
    fk->referencedTable = referenced;
    fk->fake = fake;
    fk->AddRef(column, refColumn);
    TFk& added = *fk;
    // Keys are filed under the referenced table, not the owning one. The reference taken before
    // the move stays valid because moving the unique_ptr does not move the object.
    db.fks->Ensure(referenced).push_back(std::move(fk));
    return added;
  }
  // Dereferences without a check, so it may only be called with one of the four names added in
  // SetUp.
  TTable& Table(const char* name) { return *db.GetTableByName(QString::fromLatin1(name)); }
};

// The heap entry "---" has no columns and produces no script. IX_mandant holds only MANDANT and is
// left out entirely. IX_date and the primary key are dropped and recreated with MANDANT removed.
TEST_F(TDbScriptsMsSqlTest, IndexesAreRebuiltWithoutMandantAndTheOldDefinitionsStayAsComments) {
  AddIndex(QStringLiteral("orders"), QStringLiteral("---"), QString(), false);  // the heap entry
  AddIndex(QStringLiteral("orders"), QStringLiteral("IX_mandant"), QStringLiteral("MANDANT"), false);
  AddIndex(QStringLiteral("orders"), QStringLiteral("IX_date"), QStringLiteral("MANDANT, ORDER_DATE"), false);
  AddIndex(QStringLiteral("orders"), QStringLiteral("PK_orders"), QStringLiteral("MANDANT, ID"), true);
  // Order per index: a guarded drop, the old definition kept as SQL comments, then the new
  // definition. The primary key also gets old/new captions and a tracking insert. The comparison
  // is exact, down to the double space after ADD and the missing space before ON.
  const QStringList expected{
      "IF EXISTS (SELECT 0 FROM sys.indexes WHERE object_id = OBJECT_ID(N'orders') AND NAME = N'IX_date')",
      "DROP INDEX [IX_date] ON [dbo].[orders]",
      "GO",
      "",
      "SET ANSI_PADDING ON",
      "GO",
      "",
      "--CREATE NONCLUSTERED INDEX [IX_date] ON [dbo].[orders]",
      "--(",
      "--\t[MANDANT] ASC,",
      "--\t[ORDER_DATE] ASC",
      "--) ON [PRIMARY]",
      "--GO",
      "",
      "CREATE NONCLUSTERED INDEX [IX_date] ON [dbo].[orders]",
      "(",
      "\t[ORDER_DATE] ASC",
      ") ON [PRIMARY]",
      "GO",
      "",
      "IF EXISTS (SELECT 0 FROM sys.indexes WHERE object_id = OBJECT_ID(N'orders') AND NAME = N'PK_orders')",
      "ALTER TABLE [dbo].[orders] DROP CONSTRAINT [PK_orders] WITH ( ONLINE = OFF )",
      "GO",
      "",
      "-- old primary key",
      "",
      "--ALTER TABLE [dbo].[orders] ADD CONSTRAINT [PK_orders] PRIMARY KEY CLUSTERED",
      "--(",
      "--\t[MANDANT] ASC,",
      "--\t[ID] ASC",
      "--) ON [PRIMARY]",
      "--GO",
      "",
      "-- new primary key",
      "",
      "ALTER TABLE [dbo].[orders] ADD  CONSTRAINT [PK_orders] PRIMARY KEY CLUSTERED",
      "(",
      "\t[ID] ASC",
      ")ON [PRIMARY]",
      "",
      "insert into IndexRefactorTrack([tablename],[indexrefactored]) select N'orders',1",
      "GO",
      ""};
  // The builder separates lines with CR LF, so the expected lines are joined the same way.
  EXPECT_EQ(db.GetScriptRecreateIndexes(Table("orders")), expected.join(QStringLiteral("\r\n")));
  // Building the script only formats text, so nothing reaches the runner.
  EXPECT_TRUE(runner.statements.isEmpty());
}

// The name is quoted differently at each level. Inside N'...' the apostrophe is doubled, so IX_'a]
// becomes IX_''a]. Inside brackets the closing bracket is doubled, so it becomes [IX_'a]]].
TEST_F(TDbScriptsMsSqlTest, IndexNamesAreQuotedAtEveryLevel) {
  AddIndex(QStringLiteral("lines"), QStringLiteral("IX_'a]"), QStringLiteral("MANDANT, NOTE"), false);
  const QString script = db.GetScriptRecreateIndexes(Table("lines"));
  EXPECT_TRUE(script.startsWith(QStringLiteral(
      "IF EXISTS (SELECT 0 FROM sys.indexes WHERE object_id = OBJECT_ID(N'lines') AND NAME = N'IX_''a]')\r\n"
      "DROP INDEX [IX_'a]]] ON [dbo].[lines]\r\n")))
      << script.toStdString();
  // A table with a heap only keeps nothing to drop.
  AddIndex(QStringLiteral("notes"), QStringLiteral("---"), QString(), false);
  // With only the heap entry there is nothing to drop or create. Only the fixed ANSI_PADDING
  // header and the two primary-key captions remain.
  EXPECT_EQ(db.GetScriptRecreateIndexes(Table("notes")),
            QStringLiteral("SET ANSI_PADDING ON\r\nGO\r\n\r\n-- old primary key\r\n\r\n-- new primary key\r\n"));
}

// The batch runs inside Exec(N'...'), so every apostrophe is doubled once for the inner literal
// and once more for the outer one. o'brien therefore appears as o''''brien, and the description
// it's as it''''s.
TEST_F(TDbScriptsMsSqlTest, DescriptionOfANameHoldingAnApostrophe) {
  TTable table(1, QString(), 0, 0, QString(), QStringLiteral("o'brien"));
  const QString batch =
      "declare @check bit\r\n"
      "select @check = COUNT(*) from sys.tables inner join sys.extended_properties tableDesc on tables.object_id = "
      "tableDesc.major_id and tableDesc.name = ''TableDescription'' where tables.name = N''o''''brien''\r\n"
      "if (@check = 1) begin\r\n"
      "exec sp_dropextendedproperty @name=N''TableDescription'', @level0type=N''SCHEMA'', @level0name=N''dbo'', "
      "@level1type=N''TABLE'', @level1name=N''o''''brien''\r\n"
      "end";
  // An empty description yields only the drop batch. A non-empty one appends the add call inside
  // the same Exec.
  EXPECT_EQ(db.GetSqlDescription(table, QString()), QStringLiteral("Exec(N'") + batch + QStringLiteral("')"));
  EXPECT_EQ(db.GetSqlDescription(table, QStringLiteral("it's")),
            QStringLiteral("Exec(N'") + batch +
                QStringLiteral("\r\nEXEC sys.sp_addextendedproperty @name=N''TableDescription'', @value=N''it''''s'', "
                               "@level0type=N''SCHEMA'', @level0name=N''dbo'', @level1type=N''TABLE'', "
                               "@level1name=N''o''''brien''')"));
}

// The identity key id is left out of the column list. order_id, the column pointing at the master,
// gets IDENT_CURRENT of the master table instead of its stored value. The master name o'rders is
// quoted at both levels.
TEST_F(TDbScriptsMsSqlTest, ChildInsertsTakeTheMastersNewKeyThroughIdentCurrent) {
  AddColumn(QStringLiteral("lines"), QStringLiteral("id"), QStringLiteral("int"), QStringLiteral("PRI"),
            QStringLiteral(" IDENTITY(1,1)"));
  AddColumn(QStringLiteral("lines"), QStringLiteral("order_id"), QStringLiteral("int"));
  AddColumn(QStringLiteral("lines"), QStringLiteral("created"), QStringLiteral("datetime"));
  // The master table is not among SetUp's tables; only its key column is registered.
  AddColumn(QStringLiteral("o'rders"), QStringLiteral("id"), QStringLiteral("int"), QStringLiteral("PRI"),
            QStringLiteral(" IDENTITY(1,1)"));
  const TFk& fk = AddFk(QStringLiteral("lines"), QStringLiteral("order_id"), QStringLiteral("o'rders"),
                        QStringLiteral("id"), false);
  // Datetime values pass through CONVERT style 126 before escaping. Every value is either wrapped
  // as N'...' or written as the word null, and the key column is selected again after the CONCAT.
  EXPECT_EQ(db.GetScriptInsertTable(Table("lines"), QStringLiteral(" WHERE [order_id] = 1"), &fk, false),
            QStringLiteral("SELECT CONCAT(N'INSERT INTO [lines] ([order_id], [created]) VALUES (', "
                           "N'IDENT_CURRENT(N''o''''rders'')', N', ', "
                           "case when [created] is null then 'null' else CONCAT(N'N''', "
                           "replace(CONVERT(varchar, [created], 126), '''', ''''''), N'''') end, N');'), [id] "
                           "FROM [lines] WHERE [order_id] = 1;"));
  // The update sets each non-key column and puts the key into the WHERE clause. Unlike in the
  // insert, the key here is quoted like any other value.
  EXPECT_EQ(db.GetScriptUpdateTable(Table("lines"), QString()),
            QStringLiteral("SELECT CONCAT(N'UPDATE [lines] SET [order_id] = ', "
                           "case when [order_id] is null then 'null' else CONCAT(N'N''', replace([order_id], '''', "
                           "''''''), N'''') end, N', [created] = ', "
                           "case when [created] is null then 'null' else CONCAT(N'N''', "
                           "replace(CONVERT(varchar, [created], 126), '''', ''''''), N'''') end, N' WHERE [id] = ', "
                           "case when [id] is null then 'null' else CONCAT(N'N''', replace([id], '''', ''''''), "
                           "N'''') end, N';') FROM [lines];"));
}

// notes has no key column and customers has only its key column. In both cases the result is an
// empty string rather than a partial UPDATE.
TEST_F(TDbScriptsMsSqlTest, UpdateScriptIsEmptyWithoutKeyOrWithoutOtherColumns) {
  AddColumn(QStringLiteral("notes"), QStringLiteral("text"), QStringLiteral("nvarchar"));
  AddColumn(QStringLiteral("customers"), QStringLiteral("id"), QStringLiteral("int"), QStringLiteral("PRI"));
  EXPECT_EQ(db.GetScriptUpdateTable(Table("notes"), QString()), QString());
  EXPECT_EQ(db.GetScriptUpdateTable(Table("customers"), QString()), QString());
}

TEST_F(TDbScriptsMsSqlTest, CountDownIsARecursiveCteOfRowsBuckets) {
  // Expected text for one unit. A recursive CTE starts at the given moment with a one-unit bucket
  // [d1, d2) and steps back one unit per row until n reaches rows. The table is LEFT JOINed per
  // bucket, so empty buckets count 0. MAXRECURSION 0 removes the server's recursion limit.
  const auto expected = [](const QString& type, const QString& unit, int rows) {
    const QString start = QStringLiteral("CAST(N'2024-03-10 12:00:00' AS ") + type + QLatin1Char(')');
    return QStringLiteral("WITH Dates AS (     SELECT         ") + start + QStringLiteral(" AS d1,         DATEADD(") +
           unit + QStringLiteral(", 1, ") + start + QStringLiteral(") AS d2,         1 AS n     UNION ALL     SELECT  ") +
           QStringLiteral("       DATEADD(") + unit + QStringLiteral(", -1, d1) AS d1,         DATEADD(") + unit +
           QStringLiteral(", 1, DATEADD(") + unit + QStringLiteral(", -1, d1)) AS d2,         n + 1     FROM Dates ") +
           QStringLiteral("    WHERE n < %1 ) SELECT COUNT(tab.[created]) AS cnt, d.d1 FROM Dates d LEFT JOIN [lines] ")
               .arg(rows) +
           QStringLiteral("tab ON tab.[created] >= d.d1 AND tab.[created] < d.d2 GROUP BY d.d1 ORDER BY d.d1 ") +
           QStringLiteral("OPTION (MAXRECURSION 0); ");
  };
  const QString dt = QStringLiteral("2024-03-10 12:00:00");
  // Days cast the start to date and step by day; hours keep datetime and step by hour. With 10
  // rows, the buckets are the ten days ending on the start day.
  EXPECT_EQ(db.getSqlCountDown(dt, atDays, QStringLiteral("created"), QStringLiteral("lines"), 10),
            expected(QStringLiteral("date"), QStringLiteral("day"), 10));
  EXPECT_EQ(db.getSqlCountDown(dt, atHours, QStringLiteral("created"), QStringLiteral("lines"), 48),
            expected(QStringLiteral("datetime"), QStringLiteral("hour"), 48));
}

// Each getter runs one query and takes the path from the first row; the second ROWS row is
// ignored. Queued result sets are consumed in order, so getMdfFile must run before getLdfFile.
TEST_F(TDbScriptsMsSqlTest, DatabaseFilePathsComeFromTheFirstRow) {
  runner.QueueRows({"path"}, {{"/var/opt/mssql/data/shop.mdf"}, {"/other.ndf"}});
  runner.QueueRows({"path"}, {{"/var/opt/mssql/data/shop_log.ldf"}});
  EXPECT_EQ(db.getMdfFile(), QStringLiteral("/var/opt/mssql/data/shop.mdf"));
  EXPECT_EQ(db.getLdfFile(), QStringLiteral("/var/opt/mssql/data/shop_log.ldf"));
  EXPECT_EQ(runner.statements,
            (QStringList{"SELECT physical_name as path FROM sys.database_files where type_desc='ROWS'",
                         "SELECT physical_name as path FROM sys.database_files where type_desc='LOG'"}));
}

// The third column returned by sp_GetDDL carries the DDL. With the key list requested, runs of
// spaces collapse to one, and a comment block lists the table's own keys first, then the keys
// pointing at it, written as table.column → table.column.
TEST_F(TDbScriptsMsSqlTest, CreateScriptListsOutgoingThenIncomingKeysVirtualOnesIncluded) {
  AddFk(QStringLiteral("lines"), QStringLiteral("order_id"), QStringLiteral("orders"), QStringLiteral("id"), false);
  // Marked fake (a virtual key), yet it still appears in the list. It is found in the customers
  // bucket because keys are filed under the referenced table.
  AddFk(QStringLiteral("orders"), QStringLiteral("customer_id"), QStringLiteral("customers"), QStringLiteral("id"), true);
  runner.QueueRows({"a", "b", "Item"}, {{"", "", "CREATE TABLE [dbo].[orders] (\r\n    [id]   int  NOT NULL\r\n)"}});
  runner.QueueRows({"a", "b", "Item"}, {{"", "", "CREATE TABLE [dbo].[notes] ([text]  nvarchar(10))"}});
  EXPECT_EQ(db.GetScriptCreateTable(Table("orders"), true),
            QStringLiteral("CREATE TABLE [dbo].[orders] (\r\n [id] int NOT NULL\r\n)\r\n\r\n\r\n/*\r\n"
                           "orders.customer_id \u2192 customers.id\r\n"
                           "lines.order_id \u2192 orders.id\r\n*/"));
  // Without the key list the DDL comes back unchanged, double space included.
  EXPECT_EQ(db.GetScriptCreateTable(Table("notes"), false), QStringLiteral("CREATE TABLE [dbo].[notes] ([text]  nvarchar(10))"));
  EXPECT_EQ(runner.statements, (QStringList{"sp_GetDDL N'orders'", "sp_GetDDL N'notes'"}));
}
} // namespace
