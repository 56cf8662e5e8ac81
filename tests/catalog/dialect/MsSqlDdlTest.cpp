// SPDX-License-Identifier: GPL-3.0-or-later
// Column, index and key statements on MS SQL, as exact text.
#include "DialectTestSupport.h"

#include "catalog/dialect/ColumnDdl.h"
#include "catalog/dialect/DependentFks.h"
#include "catalog/dialect/KeyDdl.h"

namespace {
class MsSqlDdlTest : public TDialectTest {
protected:
  void SetUp() override {
    TDialectTest::SetUp();
    // A record for the MS SQL driver id as given here, with an empty catalog filled below.
    Engine("MsSql os-auth", "MSSQL");
    AddTable("customers", {{"id", "int", true, false}, {"name", "nvarchar(50)"}});
    // The IDENTITY extra is stored with a leading space, and `customer` has the stored default
    // `((0))`.
    AddTable("orders", {{"id", "int", true, false, " IDENTITY(1,1)"}, {"customer", "int", false, true, "", "((0))"}, {"note", "nvarchar(20)"}});
    AddIndex("orders", "PK_orders", "id", true, true);
    AddIndex("orders", "IX_note", "note", false, false);
    // The rules are stored with underscores. The CREATE statement checked later writes them with
    // spaces.
    AddFk("orders", "FK_orders_customers", "customers", {{"customer", "id"}}, "NO_ACTION", "SET_NULL");
  }
};

TEST_F(MsSqlDdlTest, ColumnStatements) {
  // A changed name is renamed first with sp_rename. The ALTER is then guarded by COL_LENGTH on the
  // new name. The passed default `x` does not appear in this text.
  EXPECT_EQ(GetSqlAlterColumn(db, Column("orders", "note"), QStringLiteral("remark"), QStringLiteral("nvarchar(40)"), QString(), true,
                              QStringLiteral("x")),
            QStringLiteral("EXEC sp_rename N'[orders].[note]', N'remark', 'COLUMN';\r\nGO\r\n\r\n"
                           "IF COL_LENGTH(N'orders', N'remark') IS NOT NULL\r\n"
                           "begin\r\n"
                           "  exec(N'ALTER TABLE [orders] ALTER COLUMN [remark] nvarchar(40)  NULL ')\r\n"
                           "end"));
  // An unchanged name skips the rename, and non-nullable gives NOT NULL.
  EXPECT_EQ(GetSqlAlterColumn(db, Column("orders", "customer"), QStringLiteral("customer"), QStringLiteral("bigint"), QString(), false, QString()),
            QStringLiteral("IF COL_LENGTH(N'orders', N'customer') IS NOT NULL\r\n"
                           "begin\r\n"
                           "  exec(N'ALTER TABLE [orders] ALTER COLUMN [customer] bigint  NOT NULL ')\r\n"
                           "end"));
  // Dropping a column first looks up and drops any default constraint bound to it, then drops the
  // column. Names go through QUOTENAME.
  EXPECT_EQ(getSqlDropColumn(db, QStringLiteral("orders"), QStringLiteral("note")),
            QStringLiteral("DECLARE @ConstraintName nvarchar(200)\r\n"
                           "DECLARE @table NVARCHAR(200)\r\n"
                           "DECLARE @column NVARCHAR(200)\r\n"
                           "SET @table = N'orders'\r\n"
                           "SET @column = N'note'\r\n"
                           "SELECT @ConstraintName = Name FROM SYS.DEFAULT_CONSTRAINTS\r\n"
                           "WHERE PARENT_OBJECT_ID = OBJECT_ID(@table) AND PARENT_COLUMN_ID = (SELECT column_id FROM sys.columns\r\n"
                           "WHERE NAME = @column AND object_id = OBJECT_ID(@table))\r\n"
                           "IF @ConstraintName IS NOT NULL\r\n"
                           "\tEXEC('ALTER TABLE ' + QUOTENAME(@table) + ' DROP CONSTRAINT ' + QUOTENAME(@ConstraintName))\r\n"
                           "\r\n"
                           "EXEC('ALTER TABLE ' + QUOTENAME(@table) + ' DROP COLUMN ' + QUOTENAME(@column))"));
  // The create script is built from the catalog record, including the stored default.
  EXPECT_EQ(GetScriptCreateColumn(db, QStringLiteral("orders"), QStringLiteral("customer")),
            QStringLiteral("ALTER TABLE [orders] ADD [customer] int  DEFAULT ((0))"));
  // The extra is appended as stored, so its leading space adds to the separator.
  EXPECT_EQ(GetScriptCreateColumn(db, QStringLiteral("orders"), QStringLiteral("id")),
            QStringLiteral("ALTER TABLE [orders] ADD [id] int  IDENTITY(1,1)"));
  EXPECT_EQ(GetScriptCreateColumn(db, QStringLiteral("orders"), QStringLiteral("Note")), QString());  // exact names only
  // The builders only return text and never send a statement to the runner.
  EXPECT_TRUE(runner.statements.isEmpty());
}

TEST_F(MsSqlDdlTest, IndexAndKeyStatements) {
  // The exact text differs by kind: a unique index has no space before the column list, while a
  // nonclustered one does.
  EXPECT_EQ(GetSqlAddIndex(db, QStringLiteral("UX_n"), QStringLiteral("orders"), QStringLiteral("note, customer"), true, false),
            QStringLiteral("CREATE UNIQUE INDEX [UX_n] ON [orders](note, customer)"));
  EXPECT_EQ(GetSqlAddIndex(db, QStringLiteral("IX_n"), QStringLiteral("orders"), QStringLiteral("note"), false, false),
            QStringLiteral("CREATE NONCLUSTERED INDEX [IX_n] ON [orders] (note)"));
  // For a primary key, the given name is ignored.
  EXPECT_EQ(GetSqlAddIndex(db, QStringLiteral("any"), QStringLiteral("orders"), QStringLiteral("id"), true, true),
            QStringLiteral("Alter table [orders] ADD PRIMARY KEY (id)"));
  // The primary key constraint is found by name in the catalog's index list.
  EXPECT_EQ(GetSqlDropPK(db, QStringLiteral("orders")), QStringLiteral("alter Table [orders] drop constraint [PK_orders]"));
  EXPECT_EQ(GetSqlDropIndex(db, QStringLiteral("orders"), QStringLiteral("PK_orders")),
            QStringLiteral("alter Table [orders] drop constraint [PK_orders]"));
  EXPECT_EQ(GetSqlDropIndex(db, QStringLiteral("orders"), QStringLiteral("IX_note")), QStringLiteral("DROP INDEX [IX_note] ON [orders]"));
  // Index names are matched case-sensitively, so `ix_note` finds nothing.
  EXPECT_EQ(GetSqlDropIndex(db, QStringLiteral("orders"), QStringLiteral("ix_note")), QString());
  // Keys are filed under the referenced table.
  const TFk& fk = *db.GetFks(QStringLiteral("customers"))->at(0);
  EXPECT_EQ(getSqlFkCreate(db, fk), QStringLiteral("ALTER TABLE [orders] ADD CONSTRAINT [FK_orders_customers]  FOREIGN KEY ([customer]) "
                                                   "REFERENCES [customers] ([id]) ON DELETE NO ACTION ON UPDATE SET NULL"));
}

TEST_F(MsSqlDdlTest, DependentKeysAreDroppedAsConstraintsAndRecreatedWithTheirRules) {
  const TColumn& id = Column("customers", "id");
  // The From variant is empty for customers.id because `customers` holds no keys.
  EXPECT_EQ(ColumnDropAllDependiesFk(db, id), QStringLiteral("ALTER TABLE [orders] DROP CONSTRAINT [FK_orders_customers]\r\nGO\r\n\r\n"));
  EXPECT_EQ(ColumnDropAllDependiesFkFrom(db, id), QString());
  EXPECT_EQ(ColumnDropAllDependiesFkFrom(db, Column("orders", "customer")),
            QStringLiteral("ALTER TABLE [orders] DROP CONSTRAINT [FK_orders_customers]\r\nGO\r\n\r\n"));
  // The retyped column keeps its own nullability from the catalog (`customer` is nullable),
  // whatever flag is passed. The new name `cid` goes into REFERENCES.
  EXPECT_EQ(ColumnChangeTypeAllDependiesFk(db, id, QStringLiteral("cid"), false, QString(), QStringLiteral("bigint")),
            QStringLiteral("IF COL_LENGTH(N'orders', N'customer') IS NOT NULL\r\n"
                           "begin\r\n"
                           "  exec(N'ALTER TABLE [orders] ALTER COLUMN [customer] bigint  NULL ')\r\n"
                           "end\r\nGO\r\n"
                           "ALTER TABLE [orders] ADD CONSTRAINT [FK_orders_customers]  FOREIGN KEY ([customer]) REFERENCES [customers] "
                           "([cid]) ON DELETE NO ACTION ON UPDATE SET NULL\r\nGO\r\n"));
  EXPECT_EQ(db.GetFks(QStringLiteral("customers"))->at(0)->Ref(0).referencedColumn, QStringLiteral("id"));  // the record stays
  // Here customers.id, which is not nullable, gets NOT NULL even though true is passed. The new
  // name `client` replaces the holding column.
  EXPECT_EQ(ColumnChangeTypeAllDependiesFkFrom(db, Column("orders", "customer"), QStringLiteral("client"), true, QString(),
                                               QStringLiteral("bigint")),
            QStringLiteral("IF COL_LENGTH(N'customers', N'id') IS NOT NULL\r\n"
                           "begin\r\n"
                           "  exec(N'ALTER TABLE [customers] ALTER COLUMN [id] bigint  NOT NULL ')\r\n"
                           "end\r\nGO\r\n"
                           "ALTER TABLE [orders] ADD CONSTRAINT [FK_orders_customers]  FOREIGN KEY ([client]) REFERENCES [customers] "
                           "([id]) ON DELETE NO ACTION ON UPDATE SET NULL\r\nGO\r\n"));
}

TEST_F(MsSqlDdlTest, AMissingPairedColumnEndsTheScriptWithAnError) {
  // The second key pairs a column that `orders` does not have.
  AddFk("orders", "FK_second", "customers", {{"gone", "id"}}, "CASCADE", "NO_ACTION");
  const QString script = ColumnChangeTypeAllDependiesFk(db, Column("customers", "id"), QStringLiteral("id"), false, QString(),
                                                        QStringLiteral("bigint"));
  // The valid key's statements still come first.
  EXPECT_TRUE(script.startsWith(QStringLiteral("IF COL_LENGTH(N'orders', N'customer')")));
  // The missing column ends the script with an error line after the last GO.
  EXPECT_TRUE(script.endsWith(QStringLiteral("\r\nGO\r\n\r\nerror - mirror column to column id not found - try again")));
}

TEST_F(MsSqlDdlTest, VirtualKeysAreLeftOut) {
  // A key marked fake is left out of the dropped keys, so only the real constraint is dropped.
  AddFk("orders", "CONSTRAINT_FAKE_1", "customers", {{"customer", "id"}}, "", "").fake = true;
  EXPECT_EQ(ColumnDropAllDependiesFk(db, Column("customers", "id")),
            QStringLiteral("ALTER TABLE [orders] DROP CONSTRAINT [FK_orders_customers]\r\nGO\r\n\r\n"));
}
} // namespace
