// SPDX-License-Identifier: GPL-3.0-or-later
// The statements of the data editing commands, as exact text per engine.
#include "data/edit/EditSql.h"

#include "catalog/TDb.h"
#include "foundation/sql/SqlMarkers.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// A record with only its driver id set: the statements below are built as text, without any
// connection.
std::unique_ptr<TDb> Record(const char* driverId) {
  auto db = std::make_unique<TDb>();
  db->driverId = QString::fromLatin1(driverId);
  return db;
}

// MySQL quotes names with backticks and MsSql with brackets. The where text is inserted as given,
// and the new value stays the :upValue placeholder.
TEST(EditSqlTest, UpdateNullDeleteAndCountPerEngine) {
  const auto my = Record("mysql");
  const auto ms = Record("MsSql");
  EXPECT_EQ(SqlUpdateValue(*my, QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("`id` = '1'")),
            QStringLiteral("UPDATE `t` SET `c` = :upValue WHERE `id` = '1'"));
  EXPECT_EQ(SqlUpdateValue(*ms, QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("[id] = N'1'")),
            QStringLiteral("UPDATE [t] SET [c] = :upValue WHERE [id] = N'1'"));
  EXPECT_EQ(SqlSetNull(*ms, QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("w")),
            QStringLiteral("UPDATE [t] SET [a] = null, [b] = null WHERE w"));
  EXPECT_EQ(SqlDeleteRows(*ms, QStringLiteral("t"), QStringLiteral("([id] = N'1') OR ([id] = N'2')")),
            QStringLiteral("DELETE FROM [t] WHERE ([id] = N'1') OR ([id] = N'2')"));
  EXPECT_EQ(SqlCountRows(*my, QStringLiteral("t"), QStringLiteral("w")), QStringLiteral("SELECT count(*) FROM `t` WHERE w"));
  // A name holding the closing quote stays one name.
  EXPECT_EQ(SqlDeleteRows(*my, QStringLiteral("a`b"), QStringLiteral("w")), QStringLiteral("DELETE FROM `a``b` WHERE w"));
}

TEST(EditSqlTest, PastedValueIntoSelectedColumnsIsOneLiteral) {
  const auto my = Record("mysql");
  // The value becomes the same literal for every column. For MySQL the quote is doubled and the
  // backslash doubled too, so it is stored as typed.
  EXPECT_EQ(SqlUpdateColumnsTo(*my, QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral("b")},
                               QStringLiteral("it's \\"), QStringLiteral("w")),
            QStringLiteral("UPDATE `t` SET `a` = 'it''s \\\\', `b` = 'it''s \\\\' WHERE w"));
}

TEST(EditSqlTest, InsertNamesOnlyIncludedColumns) {
  const auto my = Record("mysql");
  // The excluded id is left out of both lists. The null marker becomes a bare NULL, and every
  // other value is quoted, numbers included.
  const QList<TInsertField> fields = {{QStringLiteral("id"), QString(), false},
                                      {QStringLiteral("name"), QStringLiteral("O'Hara"), true},
                                      {QStringLiteral("note"), nullV, true},
                                      {QStringLiteral("n"), QStringLiteral("5"), true}};
  EXPECT_EQ(SqlInsertRecord(*my, QStringLiteral("t"), fields),
            QStringLiteral("INSERT INTO `t` (`name`, `note`, `n`) VALUES ('O''Hara', NULL, '5')"));
  // With no included field the statement is empty.
  EXPECT_EQ(SqlInsertRecord(*my, QStringLiteral("t"), {{QStringLiteral("id"), QString(), false}}), QString());
  const auto ms = Record("MsSql");
  // MsSql literals carry the N prefix.
  EXPECT_EQ(SqlInsertRecord(*ms, QStringLiteral("t"), {{QStringLiteral("name"), QStringLiteral("x"), true}}),
            QStringLiteral("INSERT INTO [t] ([name]) VALUES (N'x')"));
}

TEST(EditSqlTest, ClipboardLinesBecomeInsertsWithEveryFieldQuoted) {
  const auto my = Record("mysql");
  // Each line becomes one INSERT of all its fields, joined by ";\r\n". A bare null becomes null,
  // but "null x" stays quoted text.
  const QString text = QStringLiteral("1\tit's\tnull\r\n2\ta\\\tnull x\n");
  EXPECT_EQ(CreateInsertToTableFromClipboard(*my, QStringLiteral("t"), text),
            QStringLiteral("INSERT INTO `t` VALUES('1', 'it''s', null);\r\n"
                           "INSERT INTO `t` VALUES('2', 'a\\\\', 'null x');"));
  EXPECT_EQ(ClipboardInsertRows(text), 2);
  const auto lite = Record("SQLite");
  // For SQLite the backslash is not doubled, while the quote is doubled, so the statement text in
  // the field stays inside one literal.
  EXPECT_EQ(CreateInsertToTableFromClipboard(*lite, QStringLiteral("t"), QStringLiteral("a\\\t'); DROP TABLE t; --")),
            QStringLiteral("INSERT INTO `t` VALUES('a\\', '''); DROP TABLE t; --');"));
}
} // namespace

namespace {
TEST(EditSqlTest, EmptyFirstAndLastFieldsOfPastedTextAreKept) {
  const auto lite = Record("SQLite");
  // The empty first line yields no statement, and the empty fields before and after 'b' are kept
  // as ''.
  EXPECT_EQ(CreateInsertToTableFromClipboard(*lite, QStringLiteral("t"), QStringLiteral("\r\n\tb\t\r\n")),
            QStringLiteral("INSERT INTO `t` VALUES('', 'b', '');"));
}
} // namespace
