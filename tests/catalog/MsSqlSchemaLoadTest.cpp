// SPDX-License-Identifier: GPL-3.0-or-later
// An MS SQL schema's keys, columns and indexes read in the background, checked as exact
// text through recording runners: meanwhile a table reads its own columns and indexes
// alone, the schema's come one statement each and keep the lists handed out, and a
// cancelled or failed load puts none of them in.
#include "CatalogTestSupport.h"
#include "DbTestRecords.h"

#include "catalog/KeyCatalogSql.h"
#include "catalog/SchemaKeyLoad.h"
#include "catalog/TableCatalogSql.h"
#include "foundation/sql/TDbConnection.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

namespace {
const QStringList kLoadColumnColumns{"description", "COLUMN_DEFAULT", "COLUMN_KEY", "TABLE_NAME", "COLUMN_NAME",
                                     "DATA_TYPE", "COLUMN_TYPE", "EXTRA", "IS_NULLABLE"};
const QStringList kLoadIndexColumns{"object_name", "index_name", "index_id", "type", "type_desc", "fill_factor",
                                    "is_unique", "is_primary_key", "is_unique_constraint", "index_columns_key",
                                    "index_columns_include"};
const QStringList kLoadKeyColumns{"CONSTRAINT_NAME", "TABLE_NAME", "COLUMN_NAME", "REFERENCED_TABLE_NAME",
                                  "REFERENCED_COLUMN_NAME", "DELETE_RULE", "UPDATE_RULE"};
const QStringList kViewColumnColumns{"COLUMN_DEFAULT", "TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "COLUMN_TYPE",
                                     "IS_NULLABLE", "COLUMN_KEY", "EXTRA"};

// The name holds a quote and a closing bracket: one N'…' literal, the quote doubled.
const QString kOdd = QStringLiteral("it's]x");

class MsSqlSchemaLoadTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
    runner.QueueRows(kTableColumns, {{"", "1", kOdd, "3", "16384"}, {"", "1", "plain", "5", "8192"},
                                     {"", "2", "v_seen", "0", "0"}});
    ASSERT_NE(db.GetTables(), nullptr);
    load.SetParts(TSchemaKeyLoad::Keys | TSchemaKeyLoad::Columns | TSchemaKeyLoad::Indexes);
    load.SetRunner(&loadRunner);
    load.SetHooks({[this](int done, int total) {
                     ++steps;
                     EXPECT_EQ(total, 3);
                     if (done == cancelAt) load.Cancel();
                   },
                   [this] { loaded = true; }, [this] { keys = true; }});
  }
  // The load's answers: a key, the schema's columns (the odd table's differ from what it
  // read alone), its indexes.
  void QueueSchema() {
    loadRunner.QueueRows(kLoadKeyColumns, {{"FK_plain", "plain", "odd_id", kOdd, "id", "CASCADE", "NO_ACTION"}});
    loadRunner.QueueRows(kLoadColumnColumns, {{"", nullV, "PRI", kOdd, "id", "int", "int", "", "0"},
                                              {"", nullV, "", kOdd, "later", "int", "int", "", "1"},
                                              {"", nullV, "PRI", "plain", "a", "int", "int", " IDENTITY(1,1)", "0"},
                                              {"", nullV, "", "plain", "odd_id", "int", "int", "", "1"}});
    loadRunner.QueueRows(kLoadIndexColumns, {{kOdd, "PK_odd", "1", "1", "CLUSTERED", "0", "1", "1", "0", "id", nullV},
                                             {"plain", "PK_plain", "1", "1", "CLUSTERED", "0", "1", "1", "0", "a", nullV}});
  }
  // The odd table's own columns (and indexes), read alone.
  void QueueOddColumns() { runner.QueueRows(kLoadColumnColumns, {{"", nullV, "PRI", kOdd, "id", "int", "int", "", "0"}}); }
  void QueueOddIndexes() {
    runner.QueueRows(kLoadIndexColumns, {{kOdd, "PK_odd", "1", "1", "CLUSTERED", "0", "1", "1", "0", "id", nullV}});
  }
  // Runs events as the idle window does until `done` holds.
  static void WaitFor(const std::function<bool()>& done) {
    ASSERT_TRUE(WaitUntil([&] {
      QCoreApplication::processEvents();
      return done();
    }));
  }
  // Runs events a while: a step still to come would end meanwhile.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      connection.Run(QStringLiteral("nothing"), [] {});
      QCoreApplication::processEvents();
    }
  }
  static QStringList Names(const TColumnList* columns) {
    QStringList names;
    if (columns != nullptr)
      for (const auto& c : *columns) names << c->name;
    return names;
  }

  TRecordingSqlRunner loadRunner{TEngine::MsSql};
  TDbConnection connection{QStringLiteral("kestrel_mssql_schema_load_test")};
  TSchemaKeyLoad load;
  int steps = 0;
  int cancelAt = -1;
  bool loaded = false;
  bool keys = false;
};

// The statements of the schema narrowed to the odd table, as the server gets them.
const QString kOddColumnsSql = QStringLiteral(
    "select p.value AS description, c2.COLUMN_DEFAULT, case when ic.object_id is not null then 'PRI' "
    "else '' end AS COLUMN_KEY   , t.name as TABLE_NAME , c.name as COLUMN_NAME , "
    "TYPE_NAME(c.user_type_id) as DATA_TYPE , case when cc.definition is not null then cc.definition "
    "else TYPE_NAME(c.user_type_id) + case\r\n"
    "  when TYPE_NAME(c.user_type_id) in ('int', 'bigint', 'smallint', 'tinyint', 'money', 'smallmoney', "
    "'real', 'datetime', 'smalldatetime', 'bit', 'image', 'text', 'uniqueidentifier', 'date', 'ntext', "
    "'sql_variant', 'hierarchyid', 'geography', 'timestamp', 'xml') then ''\r\n"
    "  when TYPE_NAME(c.user_type_id) in ('decimal', 'numeric') then '(' + cast(c.precision as "
    "varchar(10)) + ',' + cast(c.scale as varchar(10)) + ')'\r\n"
    "  when TYPE_NAME(c.user_type_id) in ('time', 'datetime2', 'datetimeoffset') then '(' + cast(c.scale "
    "as varchar(10)) + ')'\r\n"
    "  when TYPE_NAME(c.user_type_id) = 'float' then case when c.precision = 53 then '' else '(' + "
    "cast(c.precision as varchar(10)) + ')' end\r\n"
    "  else isnull('(' + case when c2.CHARACTER_MAXIMUM_LENGTH = -1 then 'MAX' else "
    "cast(c2.CHARACTER_MAXIMUM_LENGTH as varchar(10)) end + ')', '')\r\n"
    "  end + case when c.is_filestream = 1 then ' FILESTREAM' else '' end end as COLUMN_TYPE , case when "
    "c.is_sparse = 1 then ' SPARSE' else '' end\r\n"
    "  + case when c.is_identity = 1 then ' IDENTITY(' + "
    "cast(IDENT_SEED(quotename(schema_name(t.schema_id)) + '.' + quotename(t.name)) as varchar(40)) + "
    "',' + cast(IDENT_INCR(quotename(schema_name(t.schema_id)) + '.' + quotename(t.name)) as "
    "varchar(40)) + ')' else '' end\r\n"
    "  + case when c.is_rowguidcol = 1 then ' ROWGUIDCOL' else '' end as EXTRA , c.is_nullable as "
    "IS_NULLABLE \r\n"
    "from sys.columns c \r\n"
    "inner join sys.tables t on t.object_id = c.object_id \r\n"
    "inner join INFORMATION_SCHEMA.COLUMNS c2 on c2.COLUMN_NAME = c.name and c2.TABLE_NAME = t.name and "
    "c2.TABLE_SCHEMA = schema_name(t.schema_id) \r\n"
    "left join sys.indexes ind on ind.object_id = c.object_id and ind.is_primary_key = 1 \r\n"
    "left join sys.index_columns ic on ic.object_id = ind.object_id and ic.index_id = ind.index_id and "
    "ic.column_id = c.column_id \r\n"
    "left join sys.computed_columns cc (NOLOCK) on cc.object_id = c.object_id and cc.column_id = "
    "c.column_id \r\n"
    "left join sys.extended_properties p on p.major_id = c.object_id and p.minor_id = c.column_id \r\n"
    "where c.is_hidden = 0 and t.name = N'it''s]x' \r\n"
    "order by c.column_id");
const QString kOddIndexesSql = QStringLiteral(
    "SELECT sys.objects.[name] AS object_name, ISNULL(sys.indexes.[name], '---') AS index_name, "
    "sys.indexes.index_id, sys.indexes.type, sys.indexes.type_desc, sys.indexes.fill_factor, "
    "sys.indexes.is_unique, sys.indexes.is_primary_key, sys.indexes.is_unique_constraint, "
    "ISNULL(Index_Columns.index_columns_key, '---') AS index_columns_key, "
    "Index_Columns.index_columns_include\r\n"
    "FROM sys.objects\r\n"
    "JOIN sys.schemas ON sys.objects.schema_id = sys.schemas.schema_id\r\n"
    "JOIN sys.indexes ON sys.indexes.object_id = sys.objects.object_id\r\n"
    "CROSS APPLY (\r\n"
    "  SELECT LEFT(index_columns_key, LEN(index_columns_key) - 1) AS index_columns_key,\r\n"
    "         LEFT(index_columns_include, LEN(index_columns_include) - 1) AS index_columns_include\r\n"
    "  FROM (SELECT (SELECT sys.columns.[name] + ', ' FROM sys.index_columns JOIN sys.columns ON "
    "sys.index_columns.column_id = sys.columns.column_id AND sys.index_columns.object_id = "
    "sys.columns.object_id WHERE sys.index_columns.is_included_column = 0 AND sys.indexes.object_id = "
    "sys.index_columns.object_id AND sys.indexes.index_id = sys.index_columns.index_id ORDER BY "
    "key_ordinal FOR XML PATH(''), TYPE).value('.', 'nvarchar(max)') AS index_columns_key,\r\n"
    "               (SELECT sys.columns.[name] + ', ' FROM sys.index_columns JOIN sys.columns ON "
    "sys.index_columns.column_id = sys.columns.column_id AND sys.index_columns.object_id = "
    "sys.columns.object_id WHERE sys.index_columns.is_included_column = 1 AND sys.indexes.object_id = "
    "sys.index_columns.object_id AND sys.indexes.index_id = sys.index_columns.index_id ORDER BY "
    "index_column_id FOR XML PATH(''), TYPE).value('.', 'nvarchar(max)') AS index_columns_include) AS "
    "Index_Columns\r\n"
    ") AS Index_Columns\r\n"
    "WHERE sys.schemas.[name] LIKE 'dbo' AND sys.objects.[name] = N'it''s]x'\r\n"
    "ORDER BY is_primary_key DESC, is_unique DESC, sys.indexes.[name]");

TEST_F(MsSqlSchemaLoadTest, ATableReadsItsOwnListsAloneAndKeepsThemWhenTheSchemasArrive) {
  QueueSchema();
  ASSERT_TRUE(load.StartHeld(db, connection));
  EXPECT_TRUE(db.columnsByTable);
  EXPECT_TRUE(db.indexesByTable);
  WaitFor([this] { return keys; });
  // Held: the keys alone so far.
  EXPECT_EQ(loadRunner.statements, QStringList{MsSqlFksSql()});
  ASSERT_NE(db.fks, nullptr);
  EXPECT_EQ(db.fks->Find(kOdd)->size(), 1u);

  QueueOddColumns();
  QueueOddIndexes();
  const TColumnList* own = db.GetColumns(kOdd);
  const TIndexList* ownIndexes = db.GetIndexes(kOdd);
  ASSERT_EQ(runner.statements.size(), 3);
  EXPECT_EQ(runner.statements.at(1), kOddColumnsSql);
  EXPECT_EQ(runner.statements.at(2), kOddIndexesSql);
  EXPECT_EQ(Names(own), QStringList{"id"});
  ASSERT_NE(ownIndexes, nullptr);
  EXPECT_EQ(ownIndexes->at(0)->name, QStringLiteral("PK_odd"));
  // A view's columns come from its own statement, as ever.
  runner.QueueRows(kViewColumnColumns, {{nullV, "v_seen", "id", "int", "", "NO", "", ""}});
  const TColumnList* view = db.GetColumns(QStringLiteral("v_seen"));
  ASSERT_EQ(runner.statements.size(), 4);
  EXPECT_EQ(runner.statements.at(3), MsSqlViewColumnsSql(QStringLiteral("N'v_seen'")));
  EXPECT_EQ(Names(view), QStringList{"id"});
  // Each once.
  EXPECT_EQ(db.GetColumns(kOdd), own);
  EXPECT_EQ(db.GetIndexes(kOdd), ownIndexes);
  EXPECT_EQ(runner.statements.size(), 4);

  load.Release();
  WaitFor([this] { return loaded; });
  EXPECT_EQ(loadRunner.statements, (QStringList{MsSqlFksSql(), MsSqlTableColumnsSql(), MsSqlIndexesSql()}));
  EXPECT_FALSE(db.columnsByTable);
  EXPECT_FALSE(db.indexesByTable);
  // The lists handed out are the same objects; the others are the schema's.
  EXPECT_EQ(db.GetColumns(kOdd), own);
  EXPECT_EQ(Names(own), QStringList{"id"});
  EXPECT_EQ(db.GetIndexes(kOdd), ownIndexes);
  EXPECT_EQ(db.GetColumns(QStringLiteral("v_seen")), view);
  EXPECT_EQ(Names(db.GetColumns(QStringLiteral("plain"))), (QStringList{"a", "odd_id"}));
  ASSERT_NE(db.GetIndexes(QStringLiteral("plain")), nullptr);
  EXPECT_EQ(db.GetIndexes(QStringLiteral("plain"))->at(0)->name, QStringLiteral("PK_plain"));
  EXPECT_EQ(runner.statements.size(), 4);  // nothing more was read for them
  EXPECT_EQ(steps, 2);  // the last statement ends the load
  EXPECT_TRUE(Shown().isEmpty());
}

// While the schema's keys are on their way, a table's keys page reads that table's keys and
// the keys to it alone, in one statement; the schema's keep its list.
TEST_F(MsSqlSchemaLoadTest, ATableReadsItsOwnKeysAloneWhileTheSchemasLoad) {
  QueueSchema();
  ASSERT_TRUE(load.StartHeld(db, connection));
  EXPECT_TRUE(db.keysByTable);
  // No event runs here: the load's keys cannot come in between.
  runner.QueueRows(kLoadKeyColumns, {{"FK_plain", "plain", "odd_id", kOdd, "id", "CASCADE", "NO_ACTION"}});
  const TFkList* incoming = db.GetFks(kOdd);
  ASSERT_EQ(runner.statements.size(), 2);
  EXPECT_EQ(runner.statements.at(1),
            MsSqlFksSql() + QStringLiteral("WHERE OBJECT_NAME(f.parent_object_id) = N'it''s]x' OR "
                                           "OBJECT_NAME(f.referenced_object_id) = N'it''s]x'"));
  ASSERT_NE(incoming, nullptr);
  ASSERT_EQ(incoming->size(), 1u);
  EXPECT_EQ(incoming->at(0)->constraint, QStringLiteral("FK_plain"));
  EXPECT_EQ(db.GetFks(kOdd), incoming);
  EXPECT_EQ(runner.statements.size(), 2);  // once

  WaitFor([this] { return keys; });
  EXPECT_FALSE(db.keysByTable);
  EXPECT_EQ(db.GetFks(kOdd), incoming);  // the same list, from the schema's now
  EXPECT_EQ(incoming->size(), 1u);
  EXPECT_EQ(runner.statements.size(), 2);
  load.Release();
  WaitFor([this] { return loaded; });
  EXPECT_TRUE(Shown().isEmpty());
}

// Cancelled after the columns, or failed at the indexes: nothing of the schema's goes in,
// and the tables go on reading their own alone.
struct TMsSqlLoadEnd {
  const char* name;
  int cancelAt;       // the progress that cancels, or -1
  bool indexesFail;
};
class MsSqlSchemaLoadEndTest : public MsSqlSchemaLoadTest, public ::testing::WithParamInterface<TMsSqlLoadEnd> {};

TEST_P(MsSqlSchemaLoadEndTest, LeavesNoHalfFilledLists) {
  loadRunner.QueueRows(kLoadKeyColumns, {});
  loadRunner.QueueRows(kLoadColumnColumns, {{"", nullV, "PRI", "plain", "a", "int", "int", "", "0"}});
  if (GetParam().indexesFail) loadRunner.QueueError(QStringLiteral("Lock request time out period exceeded."));
  cancelAt = GetParam().cancelAt;
  db.DropColumnsAndIndexes();
  QueueOddColumns();
  const TColumnList* own = db.GetColumns(kOdd);  // read alone before the load
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(load.Start(db, connection));
  WaitFor([this] { return !load.Running(); });
  Settle();
  EXPECT_EQ(loaded, GetParam().cancelAt < 0);  // a failed load ends, a cancelled one is gone
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(loadRunner.statements.size(), GetParam().cancelAt >= 0 ? 2 : 3);
  EXPECT_TRUE(db.columnsByTable);
  EXPECT_TRUE(db.indexesByTable);
  ASSERT_NE(db.Columns, nullptr);
  EXPECT_EQ(db.Columns->Count(), 1);  // the odd table's own, nothing of the schema's
  EXPECT_EQ(db.GetColumns(kOdd), own);
  EXPECT_EQ(db.indexes, nullptr);
  // Another table reads its own.
  runner.QueueRows(kLoadColumnColumns, {{"", nullV, "PRI", "plain", "a", "int", "int", "", "0"}});
  EXPECT_EQ(Names(db.GetColumns(QStringLiteral("plain"))), QStringList{"a"});
  EXPECT_TRUE(runner.statements.last().contains(QStringLiteral("and t.name = N'plain' ")));
  EXPECT_EQ(ActivityLogText().contains(QStringLiteral("Lock request time out period exceeded.")),
            GetParam().indexesFail);
  EXPECT_TRUE(Shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ends, MsSqlSchemaLoadEndTest,
                         ::testing::Values(TMsSqlLoadEnd{"CancelledAfterTheColumns", 2, false},
                                           TMsSqlLoadEnd{"IndexesFail", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MsSqlSchemaLoadTest, AKeysOnlyLoadLeavesTheReadingByTableAsItIs) {
  db.DropColumnsAndIndexes();  // as after a schema change: table by table
  EXPECT_TRUE(db.columnsByTable);
  EXPECT_TRUE(db.indexesByTable);
  load.SetParts(TSchemaKeyLoad::Keys);
  loadRunner.QueueRows(kLoadKeyColumns, {});
  ASSERT_TRUE(load.Start(db, connection));
  WaitFor([this] { return loaded; });
  EXPECT_EQ(loadRunner.statements, QStringList{MsSqlFksSql()});
  EXPECT_TRUE(db.columnsByTable);
  EXPECT_EQ(db.Columns, nullptr);
  QueueOddColumns();
  EXPECT_EQ(Names(db.GetColumns(kOdd)), QStringList{"id"});
  EXPECT_EQ(runner.statements.last(), kOddColumnsSql);
}

// After a good many tables read alone the next reads the schema's at once; MS SQL's leaves
// the views out, so a view still reads its own.
TEST_F(MsSqlSchemaLoadTest, AViewAfterTheSchemasColumnsReadsItsOwn) {
  db.columnsByTable = true;
  for (int i = 0; i < TDb::kTablesReadAlone; ++i) db.columnsOfTables.insert(QStringLiteral("t%1").arg(i));
  runner.QueueRows(kLoadColumnColumns, {{"", nullV, "PRI", "plain", "a", "int", "int", "", "0"}});
  runner.QueueRows(kViewColumnColumns, {{nullV, "v_seen", "id", "int", "", "NO", "", ""}});
  EXPECT_EQ(Names(db.GetColumns(QStringLiteral("v_seen"))), QStringList{"id"});
  ASSERT_EQ(runner.statements.size(), 3);
  EXPECT_EQ(runner.statements.at(1), MsSqlTableColumnsSql());
  EXPECT_EQ(runner.statements.at(2), MsSqlViewColumnsSql(QStringLiteral("N'v_seen'")));
  EXPECT_FALSE(db.columnsByTable);
  EXPECT_EQ(Names(db.GetColumns(QStringLiteral("plain"))), QStringList{"a"});
  EXPECT_EQ(runner.statements.size(), 3);
  EXPECT_TRUE(Shown().isEmpty());
}
} // namespace
