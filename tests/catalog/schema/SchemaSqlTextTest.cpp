// SPDX-License-Identifier: GPL-3.0-or-later
// The schema commands' statements as exact text, one case per engine.
#include "../dialect/DialectTestSupport.h"
#include "support/CaseName.h"

#include "catalog/schema/ColumnEditScript.h"
#include "catalog/schema/DuplicateFilter.h"
#include "catalog/schema/ForeignKeySql.h"
#include "catalog/schema/IndexSql.h"
#include "catalog/schema/TableSql.h"

namespace {
// One engine's expected statement texts, one field for each statement that StatementsAsExactText
// checks. name labels the case.
struct TSchemaTextCase {
  const char* name;
  const char* driverId;
  const char* engine;
  const char* intType;
  const char* createTable;
  const char* renameTable;
  const char* dropTable;
  const char* addColumn;
  const char* autoCreate;
  const char* realKey;
  const char* editColumn;
  const char* dropReal;
  const char* duplicates;
  const char* addIndex;
};

// Runs once for each entry of kSchemaTextCases.
class SchemaSqlTextTest : public TDialectTest, public ::testing::WithParamInterface<TSchemaTextCase> {
protected:
  void SetUp() override {
    TDialectTest::SetUp();
    const TSchemaTextCase& c = GetParam();
    Engine(c.driverId, c.engine);
    // customers.id and orders.id are keys. orders.customer_id references customers.id with ON
    // DELETE CASCADE, which the column edit below must drop and restore.
    AddTable("customers", {{"id", c.intType, true, false}, {"name", "text"}});
    AddTable("orders", {{"id", c.intType, true, false}, {"customer_id", c.intType}, {"note", "text"}});
    // The PRIMARY index is what the duplicate filter compares rows by. Without one it returns its
    // error text, as the last test shows.
    AddIndex("orders", "PRIMARY", "id", true, true);
    AddFk("orders", "FK_orders_customers", "customers", {{"customer_id", "id"}}, "CASCADE", "");
  }
  static QString S(const char* text) { return QString::fromUtf8(text); }
};

TEST_P(SchemaSqlTextTest, StatementsAsExactText) {
  const TSchemaTextCase& c = GetParam();
  const TTable& orders = *db.GetTableByName(QStringLiteral("orders"));
  EXPECT_EQ(SqlCreateTable(db, QStringLiteral("items")), S(c.createTable));
  EXPECT_EQ(SqlRenameTable(db, QStringLiteral("items"), QStringLiteral("goods")), S(c.renameTable));
  EXPECT_EQ(SqlDropTable(db, orders), S(c.dropTable));
  EXPECT_EQ(DropTableTitle(orders), QStringLiteral("Drop table orders"));
  EXPECT_EQ(SqlAddColumn(db, QStringLiteral("orders"), QStringLiteral("remark"), QStringLiteral("VARCHAR(50)"), true, QStringLiteral("it's")),
            S(c.addColumn));
  const QList<TColumnPair> pairs = {{QStringLiteral("customer_id"), QStringLiteral("id")}};
  // The missing referencing column is added with the referenced column's type, which differs per
  // engine, and is followed by a GO separator.
  EXPECT_EQ(SqlAutoCreateColumns(db, QStringLiteral("orders"), QStringLiteral("customers"), pairs), std::optional<QString>(S(c.autoCreate)));
  // The number 42 goes into the constraint name as FK_orders_42_customers. The SET NULL rule is
  // appended at the end.
  EXPECT_EQ(SqlCreateFk(db, QStringLiteral("orders"), QStringLiteral("customers"), pairs, QStringLiteral("SET NULL"), 42), S(c.realKey));
  // Widening a referenced column drops the referencing key, alters the column, alters the
  // referencing column, and re-adds the key with its CASCADE rule. For SQLite the script is only a
  // column rename to the same name.
  EXPECT_EQ(ColumnEditScript(db, Column("customers", "id"), QStringLiteral("id"), QStringLiteral("bigint"), false, QString()),
            S(c.editColumn));
  const TFk& real = *db.GetFkByName(QStringLiteral("FK_orders_customers"));
  EXPECT_EQ(SqlDropConstraint(db, real), S(c.dropReal));
  // The title separates its two lines with a bare \r.
  EXPECT_EQ(DropConstraintTitle(real), QStringLiteral("Delete constraint\rorders (customer_id) => customers (id)"));
  // A row counts as a duplicate when another row, compared as orders2, has the same note and a
  // different key.
  EXPECT_EQ(SqlDuplicateFilter(db, QStringLiteral("orders"), QStringLiteral("note")), S(c.duplicates));
  // The number 7 gives the name index_7. The column name that contains a space is quoted like any
  // other.
  EXPECT_EQ(SqlAddIndexFor(db, QStringLiteral("orders"), {QStringLiteral("note"), QStringLiteral("order id")}, false, false, 7), S(c.addIndex));
}

TEST_P(SchemaSqlTextTest, VirtualKeyDropNeedsAWholeNumber) {
  TFk fake;
  fake.fake = true;
  fake.table = QStringLiteral("orders");
  fake.constraint = QStringLiteral("CONSTRAINT_FAKE_7");
  const std::string engine = GetParam().engine;
  // The identifier quotes each engine uses: brackets, double quotes, or backticks.
  const QString q = engine == "MSSQL" ? QStringLiteral("[%1]") : engine == "POSTGRES" ? QStringLiteral("\"%1\"") : QStringLiteral("`%1`");
  EXPECT_EQ(SqlDropConstraint(db, fake), QStringLiteral("DELETE FROM ") + q.arg(QStringLiteral("_fake_fk_ref")) + QStringLiteral(" WHERE ") +
                                             q.arg(QStringLiteral("_fake_fk_id")) + QStringLiteral(" = 7;\r\nDELETE FROM ") +
                                             q.arg(QStringLiteral("_fake_fk")) + QStringLiteral(" WHERE id = 7;"));
  // Only CONSTRAINT_FAKE_ followed by digits makes a drop. Extra text, no digits, a sign, a
  // fraction or another prefix each give an empty string, so no statement is produced.
  for (const char* bad : {"CONSTRAINT_FAKE_7 OR 1=1", "CONSTRAINT_FAKE_", "CONSTRAINT_FAKE_-1", "CONSTRAINT_FAKE_1.5", "FK_7"}) {
    fake.constraint = QString::fromUtf8(bad);
    EXPECT_EQ(SqlDropConstraint(db, fake), QString()) << bad;
  }
}

TEST_P(SchemaSqlTextTest, NamesWithQuoteCharactersStayNames) {
  const QString odd = QStringLiteral("o`dd]na'me");
  const QString create = SqlCreateTable(db, odd);
  const QString rename = SqlRenameTable(db, odd, odd + QLatin1Char('2'));
  const QString add = SqlAddColumn(db, odd, odd, QStringLiteral("int"), true, QString());
  // The name holds a backtick, a bracket and a quote. It must appear only in its quoted form, as a
  // table name or as a literal.
  for (const QString& text : {create, rename, add}) EXPECT_TRUE(text.contains(db.fTable(odd)) || text.contains(db.fValue(odd))) << text.toStdString();
  EXPECT_TRUE(SqlCreateFk(db, odd, odd, {{odd, odd}}, QStringLiteral("CASCADE"), 1).contains(db.fTable(FkConstraintName(odd, odd, 1))));
}

TEST_P(SchemaSqlTextTest, TableWithoutPrimaryIndexGetsTheErrorText) {
  AddTable("log", {{"at", "text"}});
  AddIndex("log", "ix_at", "at", false, false);
  EXPECT_EQ(SqlDuplicateFilter(db, QStringLiteral("log"), QStringLiteral("at")), QStringLiteral("ERROR - I need primary key!"));
}

// In the MS SQL addColumn text the ADD runs inside EXEC(N'...'), so the quote in it's is doubled
// twice, once for the literal and once for the EXEC string. The ADD runs only when COL_LENGTH
// finds no such column.
const TSchemaTextCase kSchemaTextCases[] = {
    {"MySQL", "mysql", "MYSQL", "int(11)",
     "CREATE TABLE `items` (\r`id` INT NOT NULL AUTO_INCREMENT,\rPRIMARY KEY (`id`)\r);",
     "RENAME TABLE `items` TO `goods`;",
     "DROP table `orders`",
     "ALTER TABLE `orders` ADD `remark` VARCHAR(50) NULL  DEFAULT 'it''s'",
     "ALTER TABLE `orders` ADD `customer_id` int(11)\r\nGO\r\n",
     "ALTER TABLE `orders` ADD CONSTRAINT `FK_orders_42_customers`  FOREIGN KEY (`customer_id`) REFERENCES `customers` (`id`) ON DELETE SET NULL",
     " /*FKinto*/\r\nALTER TABLE `orders` DROP FOREIGN KEY `FK_orders_customers`\r\nGO\r\n\r\n"
     "ALTER TABLE `customers` CHANGE `id` `id` bigint  NOT NULL \r\nGO\r\n\r\n/*FKinto*/\r\n"
     "ALTER TABLE `orders` CHANGE `customer_id` `customer_id` bigint  NULL \r\nGO\r\n"
     "ALTER TABLE `orders` ADD CONSTRAINT `FK_orders_customers`  FOREIGN KEY (`customer_id`) REFERENCES `customers` (`id`) ON DELETE CASCADE\r\nGO\r\n",
     "ALTER TABLE `orders` DROP FOREIGN KEY `FK_orders_customers`;",
     "exists (select `note` from `orders` AS `orders2` where `orders2`.`note` = `orders`.`note`\r\n and not (\r\n"
     "   `orders2`.`id` = `orders`.`id`\r\n)) ORDER BY `note`",
     "ALTER TABLE `orders` ADD INDEX `index_7` (`note`, `order id`)"},
    {"SQLite", "SQLite", "SQLITE", "INTEGER",
     "CREATE TABLE `items` (\r`id` INTEGER PRIMARY KEY AUTOINCREMENT);",
     "ALTER TABLE `items` RENAME TO `goods`;",
     "DROP table `orders`",
     "ALTER TABLE `orders` ADD `remark` VARCHAR(50) NULL  DEFAULT 'it''s'",
     "ALTER TABLE `orders` ADD `customer_id` INTEGER\r\nGO\r\n",
     "ALTER TABLE `orders` ADD CONSTRAINT `FK_orders_42_customers`  FOREIGN KEY (`customer_id`) REFERENCES `customers` (`id`) ON DELETE SET NULL",
     "ALTER TABLE `customers` RENAME COLUMN `id` TO `id`",
     "ALTER TABLE `orders` DROP constraint `FK_orders_customers`;",
     "exists (select `note` from `orders` AS `orders2` where `orders2`.`note` = `orders`.`note`\r\n and not (\r\n"
     "   `orders2`.`id` = `orders`.`id`\r\n)) ORDER BY `note`",
     "CREATE INDEX `index_7` ON `orders` (`note`, `order id`)"},
    {"MS SQL", "MsSql", "MSSQL", "int",
     "CREATE TABLE [items](\t[id] [int] NOT NULL IDENTITY(1,1), CONSTRAINT [PK__items] PRIMARY KEY CLUSTERED(\t[id] ASC)WITH (PAD_INDEX = OFF, "
     "STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]) ON [PRIMARY]",
     "exec sp_rename N'items', N'goods';",
     "DROP table [orders]",
     "IF COL_LENGTH(N'orders',N'remark') IS NULL\r\nbegin\r\n  EXEC(N'ALTER TABLE [orders] ADD [remark] VARCHAR(50) NULL  DEFAULT N''it''''s''') \r\nend",
     "ALTER TABLE [orders] ADD [customer_id] int\r\nGO\r\n",
     "ALTER TABLE [orders] ADD CONSTRAINT [FK_orders_42_customers]  FOREIGN KEY ([customer_id]) REFERENCES [customers] ([id]) ON DELETE SET NULL",
     " /*FKinto*/\r\nALTER TABLE [orders] DROP CONSTRAINT [FK_orders_customers]\r\nGO\r\n\r\n"
     "IF COL_LENGTH(N'customers', N'id') IS NOT NULL\r\nbegin\r\n  exec(N'ALTER TABLE [customers] ALTER COLUMN [id] bigint  NOT NULL ')\r\nend\r\n"
     "GO\r\n\r\n/*FKinto*/\r\n"
     "IF COL_LENGTH(N'orders', N'customer_id') IS NOT NULL\r\nbegin\r\n  exec(N'ALTER TABLE [orders] ALTER COLUMN [customer_id] bigint  NULL ')\r\nend\r\nGO\r\n"
     "ALTER TABLE [orders] ADD CONSTRAINT [FK_orders_customers]  FOREIGN KEY ([customer_id]) REFERENCES [customers] ([id]) ON DELETE CASCADE\r\nGO\r\n",
     "ALTER TABLE [orders] DROP constraint [FK_orders_customers];",
     "exists (select [note] from [orders] AS [orders2] where [orders2].[note] = [orders].[note]\r\n and not (\r\n"
     "   [orders2].[id] = [orders].[id]\r\n)) ORDER BY [note]",
     "CREATE NONCLUSTERED INDEX [index_7] ON [orders] ([note], [order id])"},
    {"PostgreSQL", "PostgreSQL", "POSTGRES", "integer",
     "CREATE TABLE \"items\" (\r\"id\" integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY\r);",
     "ALTER TABLE \"items\" RENAME TO \"goods\";",
     "DROP table \"orders\"",
     "ALTER TABLE \"orders\" ADD \"remark\" VARCHAR(50) NULL  DEFAULT 'it''s'",
     "ALTER TABLE \"orders\" ADD \"customer_id\" integer\r\nGO\r\n",
     "ALTER TABLE \"orders\" ADD CONSTRAINT \"FK_orders_42_customers\"  FOREIGN KEY (\"customer_id\") REFERENCES \"customers\" (\"id\") ON DELETE SET NULL",
     " /*FKinto*/\r\nALTER TABLE \"orders\" DROP CONSTRAINT \"FK_orders_customers\"\r\nGO\r\n\r\n"
     "ALTER TABLE \"customers\" ALTER COLUMN \"id\" TYPE bigint USING \"id\"::bigint,\r\n  ALTER COLUMN \"id\" SET NOT NULL,\r\n"
     "  ALTER COLUMN \"id\" DROP DEFAULT;\r\nGO\r\n\r\n/*FKinto*/\r\n"
     "ALTER TABLE \"orders\" ALTER COLUMN \"customer_id\" TYPE bigint USING \"customer_id\"::bigint,\r\n"
     "  ALTER COLUMN \"customer_id\" DROP NOT NULL,\r\n  ALTER COLUMN \"customer_id\" DROP DEFAULT;\r\nGO\r\n"
     "ALTER TABLE \"orders\" ADD CONSTRAINT \"FK_orders_customers\"  FOREIGN KEY (\"customer_id\") REFERENCES \"customers\" (\"id\") ON DELETE CASCADE\r\nGO\r\n",
     "ALTER TABLE \"orders\" DROP constraint \"FK_orders_customers\";",
     "exists (select \"note\" from \"orders\" AS \"orders2\" where \"orders2\".\"note\" = \"orders\".\"note\"\r\n and not (\r\n"
     "   \"orders2\".\"id\" = \"orders\".\"id\"\r\n)) ORDER BY \"note\"",
     "CREATE INDEX \"index_7\" ON \"orders\" (\"note\", \"order id\")"},
};
// TCaseName names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Engines, SchemaSqlTextTest, ::testing::ValuesIn(kSchemaTextCases), TCaseName());
} // namespace

namespace {
// Rule checks outside the engine table, each choosing its own engine.
class SchemaKeyRuleTest : public TDialectTest {};

TEST_F(SchemaKeyRuleTest, RestrictIsNoActionOnMsSqlOnly) {
  const QList<TColumnPair> pairs = {{QStringLiteral("a"), QStringLiteral("b")}};
  Engine("MsSql", "MSSQL");
  // The same RESTRICT rule becomes NO ACTION on MsSql but stays RESTRICT on MySQL.
  EXPECT_TRUE(SqlCreateFk(db, QStringLiteral("t"), QStringLiteral("r"), pairs, QStringLiteral("RESTRICT"), 1).endsWith(QLatin1String(" ON DELETE NO ACTION")));
  Engine("mysql", "MYSQL");
  EXPECT_TRUE(SqlCreateFk(db, QStringLiteral("t"), QStringLiteral("r"), pairs, QStringLiteral("RESTRICT"), 1).endsWith(QLatin1String(" ON DELETE RESTRICT")));
}

TEST_F(SchemaKeyRuleTest, IndexColumnsSplitAtCommasOnly) {
  TIndex index;
  index.columns = QStringLiteral("order id, shop,x");
  // Spaces around commas are dropped, but a space inside a name, as in "order id", stays.
  EXPECT_EQ(index.getColumns(), (QStringList{QStringLiteral("order id"), QStringLiteral("shop"), QStringLiteral("x")}));
}

TEST_F(SchemaKeyRuleTest, AutoCreateNeedsAColumnOfTheReferencedTable) {
  Engine("mysql", "MYSQL");
  AddTable("customers", {{"id", "int(11)", true, false}});
  // When the referenced column does not exist, no script is returned at all.
  EXPECT_EQ(SqlAutoCreateColumns(db, QStringLiteral("orders"), QStringLiteral("customers"), {{QStringLiteral("c"), QStringLiteral("nope")}}),
            std::nullopt);
}
} // namespace
