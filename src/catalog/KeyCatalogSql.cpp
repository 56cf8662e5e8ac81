// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/KeyCatalogSql.h"

#include <QStringList>

namespace {
// All lines of the MS SQL statements are joined with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// The names of one index's columns, each followed by ", ", in the given order; the last
// separator is cut by LEFT(…, LEN(…) - 1) (LEN ignores the trailing blank).
QString IndexColumnList(const QString& included, const QString& orderBy) {
  // FOR XML PATH('') joins the subquery's rows into one string. TYPE with .value('.',
  // 'nvarchar(max)') turns it back into plain text, so characters such as & in a name stay
  // unescaped. The subquery is tied to the outer sys.indexes row. `included` "0" selects key
  // columns and "1" selects included columns; when no row matches, the result is NULL.
  return QStringLiteral("(SELECT sys.columns.[name] + ', ' FROM sys.index_columns "
                        "JOIN sys.columns ON sys.index_columns.column_id = sys.columns.column_id "
                        "AND sys.index_columns.object_id = sys.columns.object_id "
                        "WHERE sys.index_columns.is_included_column = ") +
         included +
         QStringLiteral(" AND sys.indexes.object_id = sys.index_columns.object_id "
                        "AND sys.indexes.index_id = sys.index_columns.index_id ORDER BY ") +
         orderBy + QStringLiteral(" FOR XML PATH(''), TYPE).value('.', 'nvarchar(max)')");
}
} // namespace

namespace {
// STATISTICS has one row per index column. The group part collapses these to one row per index,
// and GROUP_CONCAT joins the columns with bare commas in SEQ_IN_INDEX order, as in "a,b".
// is_primary_key and is_unique are the strings 'True' and 'False'; NON_UNIQUE '1' gives is_unique
// 'False'. The text ends inside WHERE so callers can append " AND …" conditions.
const QString kMySqlIndexes = QStringLiteral(
    "SELECT TABLE_NAME as object_name, INDEX_NAME as index_name, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) "
    "AS index_columns_key, INDEX_TYPE as type_desc,case INDEX_NAME when 'PRIMARY' then 'True' ELSE 'False' END AS "
    "is_primary_key,case NON_UNIQUE when '1' then 'False' ELSE 'True' END AS is_unique FROM "
    "INFORMATION_SCHEMA.STATISTICS WHERE TABLE_SCHEMA = DATABASE()");
// Sorting the strings descending puts 'True' before 'False', so primary keys come first, then
// unique indexes.
const QString kMySqlIndexesGroup = QStringLiteral(
    " GROUP BY TABLE_NAME, INDEX_NAME, INDEX_TYPE, NON_UNIQUE ORDER BY is_primary_key DESC, is_unique DESC, INDEX_NAME");
} // namespace

QString MySqlIndexesSql() { return kMySqlIndexes + kMySqlIndexesGroup; }

// The literals must already be quoted; they are placed between the WHERE conditions and the GROUP
// BY.
QString MySqlTablesIndexesSql(const QStringList& tableLiterals) {
  return kMySqlIndexes + QStringLiteral(" AND TABLE_NAME IN (") + tableLiterals.join(QStringLiteral(", ")) +
         QLatin1Char(')') + kMySqlIndexesGroup;
}

namespace {
// The indexes of the dbo schema's objects; `condition` narrows them (" AND …" or nothing).
QString MsSqlIndexesSql(const QString& condition) {
  // The CROSS APPLY computes both column lists for each index row. LIKE 'dbo' has no wildcard, so
  // it matches the schema dbo only. An index without a name, or one with no key columns, shows
  // '---'. index_columns_include has no ISNULL and stays NULL when the index has no included
  // columns.
  const QStringList lines{
      QStringLiteral("SELECT sys.objects.[name] AS object_name, ISNULL(sys.indexes.[name], '---') AS index_name, "
                     "sys.indexes.index_id, sys.indexes.type, sys.indexes.type_desc, sys.indexes.fill_factor, "
                     "sys.indexes.is_unique, sys.indexes.is_primary_key, sys.indexes.is_unique_constraint, "
                     "ISNULL(Index_Columns.index_columns_key, '---') AS index_columns_key, "
                     "Index_Columns.index_columns_include"),
      QStringLiteral("FROM sys.objects"),
      QStringLiteral("JOIN sys.schemas ON sys.objects.schema_id = sys.schemas.schema_id"),
      QStringLiteral("JOIN sys.indexes ON sys.indexes.object_id = sys.objects.object_id"),
      QStringLiteral("CROSS APPLY ("),
      QStringLiteral("  SELECT LEFT(index_columns_key, LEN(index_columns_key) - 1) AS index_columns_key,"),
      QStringLiteral("         LEFT(index_columns_include, LEN(index_columns_include) - 1) AS index_columns_include"),
      QStringLiteral("  FROM (SELECT ") + IndexColumnList(QStringLiteral("0"), QStringLiteral("key_ordinal")) +
          QStringLiteral(" AS index_columns_key,"),
      QStringLiteral("               ") + IndexColumnList(QStringLiteral("1"), QStringLiteral("index_column_id")) +
          QStringLiteral(" AS index_columns_include) AS Index_Columns"),
      QStringLiteral(") AS Index_Columns"),
      QStringLiteral("WHERE sys.schemas.[name] LIKE 'dbo'") + condition,
      QStringLiteral("ORDER BY is_primary_key DESC, is_unique DESC, sys.indexes.[name]"),
  };
  return lines.join(kCrLf);
}
} // namespace

QString MsSqlIndexesSql() { return MsSqlIndexesSql(QString()); }

// The leading " AND " continues the WHERE line that MsSqlIndexesSql ends with.
QString MsSqlTableIndexesSql(const QString& tableLiteral) {
  return MsSqlIndexesSql(QStringLiteral(" AND sys.objects.[name] = ") + tableLiteral);
}

// The condition referenced_column_name IS NOT NULL drops the KEY_COLUMN_USAGE rows of primary and
// unique keys, leaving only foreign-key columns.
QString MySqlFksSql() {
  // The constraint's schema belongs to the join: a same-named constraint in another
  // database of the server must not add rows. Pairs come in the key's own column order.
  return QStringLiteral(
      "SELECT tb1.TABLE_NAME, tb1.COLUMN_NAME, tb1.CONSTRAINT_NAME,    tb1.REFERENCED_TABLE_NAME, "
      "tb1.REFERENCED_COLUMN_NAME,    tb2.UPDATE_RULE, tb2.DELETE_RULE, tb2.MATCH_OPTION  FROM "
      "information_schema.`KEY_COLUMN_USAGE` AS tb1  INNER JOIN information_schema.REFERENTIAL_CONSTRAINTS AS tb2 ON    "
      "tb1.CONSTRAINT_NAME = tb2.CONSTRAINT_NAME AND tb1.CONSTRAINT_SCHEMA = tb2.CONSTRAINT_SCHEMA  WHERE "
      "tb1.table_schema = DATABASE() AND tb1.referenced_column_name IS NOT NULL ORDER BY tb1.TABLE_NAME, "
      "tb1.CONSTRAINT_NAME, tb1.ORDINAL_POSITION");
}

namespace {
// This matches MySqlFksSql but also limits tb2 to the current database, and it has no ORDER BY.
// Callers append " AND …" conditions and then kKeyOrder.
const QString kKeyJoin = QStringLiteral(
    "SELECT tb1.TABLE_NAME, tb1.COLUMN_NAME, tb1.CONSTRAINT_NAME,    tb1.REFERENCED_TABLE_NAME, "
    "tb1.REFERENCED_COLUMN_NAME,    tb2.UPDATE_RULE, tb2.DELETE_RULE, tb2.MATCH_OPTION  FROM "
    "information_schema.`KEY_COLUMN_USAGE` AS tb1  INNER JOIN information_schema.REFERENTIAL_CONSTRAINTS AS tb2 ON    "
    "tb1.CONSTRAINT_NAME = tb2.CONSTRAINT_NAME AND tb1.CONSTRAINT_SCHEMA = tb2.CONSTRAINT_SCHEMA  WHERE "
    "tb1.table_schema = DATABASE() AND tb1.referenced_column_name IS NOT NULL AND tb2.CONSTRAINT_SCHEMA = DATABASE()");
// ORDINAL_POSITION keeps each key's column pairs in the key's own order.
const QString kKeyOrder = QStringLiteral(" ORDER BY tb1.TABLE_NAME, tb1.CONSTRAINT_NAME, tb1.ORDINAL_POSITION");

// For example, ['a', 'b'] gives " IN ('a', 'b')".
QString InList(const QStringList& literals) { return QStringLiteral(" IN (") + literals.join(QStringLiteral(", ")) + QLatin1Char(')'); }

// A name of the InnoDB dictionary ("database/table", both in the file-name encoding) read
// back: the part after the first "/".
QString DictionaryName(const QString& column) {
  // The part after the first "/" is cast to binary and read back in the filename character set,
  // then converted to utf8mb4; "shop/orders" gives "orders".
  return QStringLiteral("CONVERT(CONVERT(CAST(SUBSTRING(") + column + QStringLiteral(", LOCATE('/', ") + column +
         QStringLiteral(") + 1) AS BINARY) USING filename) USING utf8mb4)");
}
// Rows of the current database: the dictionary writes its name file-name encoded.
QString OfThisDatabase(const QString& column) {
  // The prefix before the first "/" is compared in binary against DATABASE() encoded the same way,
  // so no collation folds case or accents in the comparison.
  return QStringLiteral("CAST(SUBSTRING_INDEX(") + column +
         QStringLiteral(", '/', 1) AS BINARY) = CAST(CONVERT(DATABASE() USING filename) AS BINARY)");
}
// The rule a key's type bits give (InnoDB: 1/4 cascade, 2/8 set null, 16/32 no action).
QString Rule(int cascade, int setNull, int noAction) {
  // The WHEN tests run in order, so the cascade bit wins when several are set. A TYPE with none of
  // the three bits gives 'RESTRICT'. For example, Rule(1, 2, 16) with TYPE 2 gives 'SET NULL'.
  return QStringLiteral("CASE WHEN TYPE & %1 THEN 'CASCADE' WHEN TYPE & %2 THEN 'SET NULL' WHEN TYPE & %3 THEN "
                        "'NO ACTION' ELSE 'RESTRICT' END")
      .arg(cascade)
      .arg(setNull)
      .arg(noAction);
}
} // namespace

// The same IN list limits both the key-column view and the constraint view, and the ordering is
// appended last.
QString MySqlTablesFksSql(const QStringList& tableLiterals) {
  const QString in = InList(tableLiterals);
  return kKeyJoin + QStringLiteral(" AND tb1.TABLE_NAME") + in + QStringLiteral(" AND tb2.TABLE_NAME") + in + kKeyOrder;
}

// DISTINCT gives one row per referencing table, even when that table has several keys to this one.
QString MySqlReferencingTablesSql(const QString& tableLiteral) {
  return QStringLiteral("SELECT DISTINCT TABLE_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                        "CONSTRAINT_SCHEMA = DATABASE() AND REFERENCED_TABLE_NAME = ") +
         tableLiteral;
}

// The REFERENCED_TABLE_NAME test keeps only the keys that point at this table, dropping a
// referencing table's other keys.
QString MySqlIncomingFksSql(const QString& tableLiteral, const QStringList& referencingLiterals) {
  const QString in = InList(referencingLiterals);
  return kKeyJoin + QStringLiteral(" AND tb1.TABLE_NAME") + in + QStringLiteral(" AND tb2.TABLE_NAME") + in +
         QStringLiteral(" AND tb1.REFERENCED_TABLE_NAME = ") + tableLiteral + kKeyOrder;
}

// Update rules are read from bits 4, 8 and 32, and delete rules from bits 1, 2 and 16.
// CONSTRAINT_NAME is the part of ID after the first "/", taken without DictionaryName's decoding.
QString InnoDbFksSql() {
  // The views' own collation orders the names as MySqlFksSql does.
  return QStringLiteral("SELECT ID AS CONSTRAINT_ID, ") + DictionaryName(QStringLiteral("FOR_NAME")) +
         QStringLiteral(" AS TABLE_NAME, SUBSTRING(ID, LOCATE('/', ID) + 1) AS CONSTRAINT_NAME, ") +
         DictionaryName(QStringLiteral("REF_NAME")) + QStringLiteral(" AS REFERENCED_TABLE_NAME, ") +
         Rule(4, 8, 32) + QStringLiteral(" AS UPDATE_RULE, ") + Rule(1, 2, 16) +
         QStringLiteral(" AS DELETE_RULE FROM information_schema.INNODB_SYS_FOREIGN WHERE ") +
         OfThisDatabase(QStringLiteral("FOR_NAME")) +
         QStringLiteral(" ORDER BY CONVERT(TABLE_NAME USING utf8mb3) COLLATE utf8mb3_general_ci, "
                        "CONVERT(CONSTRAINT_NAME USING utf8mb3) COLLATE utf8mb3_general_ci");
}

// Ordering by ID and then POS keeps each key's pairs together and in column order;
// ReadInnoDbKeyRows appends them in that order.
QString InnoDbFkColumnsSql() {
  return QStringLiteral("SELECT ID AS CONSTRAINT_ID, FOR_COL_NAME AS COLUMN_NAME, REF_COL_NAME AS "
                        "REFERENCED_COLUMN_NAME, POS FROM information_schema.INNODB_SYS_FOREIGN_COLS WHERE ") +
         OfThisDatabase(QStringLiteral("ID")) + QStringLiteral(" ORDER BY ID, POS");
}

// There is no WHERE and no ORDER BY; the trailing blank lets MsSqlTableFksSql append its WHERE
// directly. Each row is one column pair, and the rules are the *_desc text.
QString MsSqlFksSql() {
  return QStringLiteral(
      " SELECT     f.name CONSTRAINT_NAME    ,OBJECT_NAME(f.parent_object_id) TABLE_NAME    "
      ",COL_NAME(fc.parent_object_id, fc.parent_column_id) COLUMN_NAME    ,OBJECT_NAME (f.referenced_object_id) "
      "REFERENCED_TABLE_NAME    ,COL_NAME(fc.referenced_object_id, fc.referenced_column_id) REFERENCED_COLUMN_NAME    "
      ",delete_referential_action_desc DELETE_RULE    ,update_referential_action_desc UPDATE_RULE FROM "
      "sys.foreign_keys AS f INNER JOIN sys.foreign_key_columns AS fc    ON f.object_id = fc.constraint_object_id ");
}

// The OR takes keys declared on the table and keys that point at it. A self-referencing key's pair
// still gives a single row.
QString MsSqlTableFksSql(const QString& tableLiteral) {
  return MsSqlFksSql() + QStringLiteral("WHERE OBJECT_NAME(f.parent_object_id) = ") + tableLiteral +
         QStringLiteral(" OR OBJECT_NAME(f.referenced_object_id) = ") + tableLiteral;
}

// f."to" is NULL when the key names no parent columns. The subquery then takes the parent's
// primary-key column at position seq + 1, because seq counts from 0 and pk from 1. For FOREIGN
// KEY(a, b) REFERENCES p, where p's key is (x, y), a pairs with x and b with y.
QString SqliteFksSql() {
  // A key that names no parent columns refers to the parent's primary key, in key order.
  // SQLite numbers a table's keys from the last declared: descending ids give them in the
  // order they were declared.
  return QStringLiteral(
      "SELECT m.name AS TABLE_NAME, f.id AS KEY_ID, f.\"from\" AS COLUMN_NAME, f.\"table\" AS REFERENCED_TABLE_NAME, "
      "coalesce(f.\"to\", (SELECT p.name FROM pragma_table_info(f.\"table\") AS p WHERE p.pk = f.seq + 1)) "
      "AS REFERENCED_COLUMN_NAME, f.on_update AS UPDATE_RULE, f.on_delete AS DELETE_RULE "
      "FROM sqlite_master AS m JOIN pragma_foreign_key_list(m.name) AS f WHERE m.type = 'table' "
      "ORDER BY m.name, f.id DESC, f.seq");
}

QString SqliteIndexesSql(const QString& tableLiteral) {
  // Key columns only; an expression column has no name (cid -2) and is read from the
  // index's own CREATE INDEX text. The primary key is listed by the table's columns.
  return QStringLiteral(
             "SELECT il.name AS index_name, il.\"unique\" AS is_unique, il.partial AS is_partial, "
             "x.seqno AS seqno, x.name AS column_name, m.sql AS index_sql "
             "FROM pragma_index_list(") +
         tableLiteral +
         QStringLiteral(
             ") AS il JOIN pragma_index_xinfo(il.name) AS x "
             "LEFT JOIN sqlite_master AS m ON m.type = 'index' AND m.name = il.name "
             "WHERE x.key = 1 AND il.origin <> 'pk' ORDER BY il.\"unique\" DESC, il.name, x.seqno");
}

// The derived table has a single row with a = 0, so the WHERE never holds; the result has the
// column a and no rows.
QString NoFksSql() { return QStringLiteral("select * from (select 0 a) as t where a=1"); }
