// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts for the keys a column change touches, on MySQL, as text.
#include "DialectTestSupport.h"

#include "catalog/dialect/DependentFks.h"

namespace {
class DependentFksTest : public TDialectTest {
protected:
  void SetUp() override {
    TDialectTest::SetUp();
    Engine("mysql", "MYSQL");
    // Parent columns are referenced by both keys. `child` keeps a quoted default on `code` and an
    // expression default on `at`, and `other.pcode` stores NULL.
    AddTable("parent", {{"code", "varchar(10)", true, false}, {"at", "datetime", true, false}});
    AddTable("child", {{"id", "int", true, false, "auto_increment"},
                       {"code", "varchar(10)", false, true, "", "'it''s'"},
                       {"at", "datetime", false, false, "", "current_timestamp()"}});
    AddTable("other", {{"pcode", "varchar(10)", false, true, "", "NULL"}});
    // A two-column key, so changing one parent column must recreate the whole key.
    AddFk("child", "fk_child", "parent", {{"code", "code"}, {"at", "at"}}, "CASCADE", "SET NULL");
    AddFk("other", "fk_other", "parent", {{"pcode", "code"}}, "RESTRICT", "NO ACTION");
  }
};

TEST_F(DependentFksTest, StoredDefaultsOfReferencingColumnsBecomeClauses) {
  // Dropping parent.code drops every key that references it. Each statement ends with GO and a
  // blank line.
  EXPECT_EQ(ColumnDropAllDependiesFk(db, Column("parent", "code")),
            QStringLiteral("ALTER TABLE `child` DROP FOREIGN KEY `fk_child`\r\nGO\r\n\r\n"
                           "ALTER TABLE `other` DROP FOREIGN KEY `fk_other`\r\nGO\r\n\r\n"));
  // Each referencing column takes the new type and keeps its own nullability. Its stored default
  // becomes a clause: `'it''s'` stays as written, while a NULL default gives no DEFAULT at all.
  // The key is then recreated with the new referenced name `ref`. A blank line separates one key's
  // pair of statements from the next.
  EXPECT_EQ(ColumnChangeTypeAllDependiesFk(db, Column("parent", "code"), QStringLiteral("ref"), false, QString(),
                                           QStringLiteral("varchar(20)")),
            QStringLiteral("ALTER TABLE `child` CHANGE `code` `code` varchar(20)  NULL  DEFAULT 'it''s'\r\nGO\r\n"
                           "ALTER TABLE `child` ADD CONSTRAINT `fk_child`  FOREIGN KEY (`code`, `at`) REFERENCES `parent` "
                           "(`ref`, `at`) ON DELETE CASCADE ON UPDATE SET NULL\r\nGO\r\n"
                           "\r\n"
                           "ALTER TABLE `other` CHANGE `pcode` `pcode` varchar(20)  NULL \r\nGO\r\n"
                           "ALTER TABLE `other` ADD CONSTRAINT `fk_other`  FOREIGN KEY (`pcode`) REFERENCES `parent` (`ref`) "
                           "ON DELETE RESTRICT ON UPDATE NO ACTION\r\nGO\r\n"));
  // Only fk_child uses `at`, so only one key comes back. `child.at` is not nullable, and its
  // expression default is written unquoted.
  EXPECT_EQ(ColumnChangeTypeAllDependiesFk(db, Column("parent", "at"), QStringLiteral("at"), false, QString(), QStringLiteral("datetime(3)")),
            QStringLiteral("ALTER TABLE `child` CHANGE `at` `at` datetime(3)  NOT NULL  DEFAULT current_timestamp()\r\nGO\r\n"
                           "ALTER TABLE `child` ADD CONSTRAINT `fk_child`  FOREIGN KEY (`code`, `at`) REFERENCES `parent` "
                           "(`code`, `at`) ON DELETE CASCADE ON UPDATE SET NULL\r\nGO\r\n"));
}

TEST_F(DependentFksTest, OutgoingKeysChangeTheReferencedColumn) {
  // The From variants follow the keys held by the column's own table, not the keys that point at
  // it.
  EXPECT_EQ(ColumnDropAllDependiesFkFrom(db, Column("child", "at")), QStringLiteral("ALTER TABLE `child` DROP FOREIGN KEY `fk_child`\r\nGO\r\n\r\n"));
  // The referenced parent.at is retyped. The new name `when` replaces the child's column in the
  // FOREIGN KEY list, while `at` stays on the parent side.
  EXPECT_EQ(ColumnChangeTypeAllDependiesFkFrom(db, Column("child", "at"), QStringLiteral("when"), false, QString(), QStringLiteral("datetime(3)")),
            QStringLiteral("ALTER TABLE `parent` CHANGE `at` `at` datetime(3)  NOT NULL \r\nGO\r\n"
                           "ALTER TABLE `child` ADD CONSTRAINT `fk_child`  FOREIGN KEY (`code`, `when`) REFERENCES `parent` "
                           "(`code`, `at`) ON DELETE CASCADE ON UPDATE SET NULL\r\nGO\r\n"));
  // A column that belongs to no key yields an empty script.
  EXPECT_EQ(ColumnDropAllDependiesFkFrom(db, Column("child", "id")), QString());
}
} // namespace
