// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TableCatalogSql.h"

#include <QStringList>

namespace {
// The line separator that joins the multi-line statements.
const QString kCrLf = QStringLiteral("\r\n");
}

QString SqliteTablesSql() {
  // The CASE maps the object type to 1 for a table and 2 for a view. Rows and size are constant
  // zeros. The order is tables first, then views, each by name.
  return QStringLiteral(
      "SELECT CASE m.type WHEN 'table' THEN 1 WHEN 'view' THEN 2 END AS TYPE, m.name AS TABLE_NAME, 0 AS TABLE_ROWS, "
      "0 AS SIZE, m.sql AS SQL, '' AS TABLE_DESC FROM sqlite_master m WHERE m.type IN ('table', 'view') AND m.name NOT "
      "LIKE 'sqlite_%' ORDER BY TYPE, m.name");
}

QString SqliteTableSizesSql() {
  // Only tables are grouped, so views get no size row. SIZE is the sum of pgsize over each table's
  // pages.
  return QStringLiteral(
      "SELECT m.name AS TABLE_NAME, SUM(d.pgsize) AS SIZE FROM sqlite_master m JOIN dbstat d ON d.name = m.name "
      "WHERE m.type = 'table' GROUP BY m.name");
}

QString MsSqlTablesSql() {
  // The inner query sums total_pages over each table's allocation units and multiplies by 8 * 1024
  // to get bytes. Filtered indexes are left out through filter_definition is null, and objects of
  // id 255 or less are left out too.
  const QStringList inner{
      QStringLiteral("SELECT tableDesc.value AS TABLE_DESC, ") + QStringLiteral("1") +
          QStringLiteral(" AS TYPE, t.NAME AS TABLE_NAME, /*s.Name AS SchemaName,*/ "),
      QStringLiteral("p.rows AS TABLE_ROWS, SUM(a.total_pages) * 8 * 1024 AS SIZE /*, SUM(a.used_pages) * 8 * 1024 AS UsedSpace*/    "),
      QStringLiteral("FROM sys.tables t "),
      QStringLiteral("INNER JOIN sys.indexes i ON t.OBJECT_ID = i.object_id "),
      QStringLiteral("INNER JOIN sys.partitions p ON i.object_id = p.OBJECT_ID AND i.index_id = p.index_id "),
      QStringLiteral("INNER JOIN sys.allocation_units a ON p.partition_id = a.container_id  "),
      QStringLiteral("LEFT OUTER JOIN sys.schemas s ON t.schema_id = s.schema_id "),
      QStringLiteral("left join sys.extended_properties tableDesc on t.object_id = tableDesc.major_id and tableDesc.name = 'TableDescription'"),
      QStringLiteral("WHERE t.is_ms_shipped = 0 AND i.OBJECT_ID > 255 and filter_definition is null "),
      QStringLiteral("GROUP BY tableDesc.value, t.Name, s.Name, p.Rows "),
  };
  // Views come as a second UNION ALL branch with an empty description, TYPE 2 and zero rows and
  // size. The columns are listed in the same order in both branches, and the result is sorted by
  // type, then name.
  return QStringLiteral("SELECT TABLE_DESC, [TYPE], TABLE_NAME, TABLE_ROWS, SIZE FROM (") + inner.join(kCrLf) + kCrLf +
         QStringLiteral(") as t") + kCrLf + QStringLiteral("UNION ALL") + kCrLf + QStringLiteral("SELECT '' AS TABLE_DESC, ") +
         QStringLiteral("2") + QStringLiteral(" AS TYPE, name AS TABLE_NAME, 0 AS TABLE_ROWS, 0 AS SIZE FROM sys.views") + kCrLf +
         QStringLiteral("order by [TYPE], TABLE_NAME");
}

QString MySqlTablesSql(const QString& databaseLiteral) {
  // TYPE is 2 for table_type 'VIEW' and 1 otherwise, and SIZE adds the data and index lengths.
  // databaseLiteral goes in as it is, so it must already be a quoted literal.
  return QStringLiteral("SELECT TABLE_COMMENT as TABLE_DESC, case when table_type = 'VIEW' then ") + QStringLiteral("2") +
         QStringLiteral(" else ") + QStringLiteral("1") + QStringLiteral(" end AS TYPE,") + kCrLf +
         QStringLiteral("TABLE_NAME, TABLE_ROWS, Data_length+Index_length as SIZE") + kCrLf +
         QStringLiteral("FROM information_schema.`TABLES` WHERE TABLE_SCHEMA = ") + databaseLiteral +
         QStringLiteral(" order by TABLE_NAME");
}

// The database name goes in as it is, so it must already be quoted as an identifier.
QString MySqlTableStatusSql(const QString& quotedDatabase) { return QStringLiteral("SHOW TABLE STATUS FROM ") + quotedDatabase; }

namespace {
// DATABASE() names the session's current database, so no schema argument is needed.
const QString kMySqlColumns = QStringLiteral(
    "SELECT COLUMN_DEFAULT, TABLE_NAME, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, IS_NULLABLE, column_key as COLUMN_KEY, "
    "extra AS EXTRA  FROM `INFORMATION_SCHEMA`.`COLUMNS`  WHERE `TABLE_SCHEMA`= DATABASE()");
// The order is appended last, so any further condition has to be placed between the base statement
// and this clause.
const QString kMySqlColumnsOrder = QStringLiteral(" order by table_name, ordinal_position");
} // namespace

QString MySqlColumnsSql() { return kMySqlColumns + kMySqlColumnsOrder; }

QString MySqlTablesColumnsSql(const QStringList& tableLiterals) {
  // Example: {"'a'", "'b'"} adds " AND `TABLE_NAME` IN ('a', 'b')" ahead of the order clause.
  return kMySqlColumns + QStringLiteral(" AND `TABLE_NAME` IN (") + tableLiterals.join(QStringLiteral(", ")) +
         QLatin1Char(')') + kMySqlColumnsOrder;
}

namespace {
// The columns of the user tables; `condition` narrows them ("and …" or nothing).
QString MsSqlColumnsSql(const QString& condition) {
  // The type text: a computed column's definition, else the type name with its length,
  // precision or scale where the type has one.
  const QString typeName = QStringLiteral("TYPE_NAME(c.user_type_id)");
  // Examples of COLUMN_TYPE: decimal with precision 10 and scale 2 gives "decimal(10,2)". nvarchar
  // with length -1 gives "nvarchar(MAX)". float with precision 53 gives "float". A computed column
  // gives its definition. A type whose length is NULL falls to isnull and gets no parentheses.
  const QString columnType =
      QStringLiteral("case when cc.definition is not null then cc.definition else ") + typeName +
      QStringLiteral(" + case") + kCrLf +
      QStringLiteral("  when ") + typeName +
      QStringLiteral(" in ('int', 'bigint', 'smallint', 'tinyint', 'money', 'smallmoney', 'real', 'datetime', "
                     "'smalldatetime', 'bit', 'image', 'text', 'uniqueidentifier', 'date', 'ntext', 'sql_variant', "
                     "'hierarchyid', 'geography', 'timestamp', 'xml') then ''") + kCrLf +
      QStringLiteral("  when ") + typeName +
      QStringLiteral(" in ('decimal', 'numeric') then '(' + cast(c.precision as varchar(10)) + ',' + cast(c.scale as varchar(10)) + ')'") + kCrLf +
      QStringLiteral("  when ") + typeName +
      QStringLiteral(" in ('time', 'datetime2', 'datetimeoffset') then '(' + cast(c.scale as varchar(10)) + ')'") + kCrLf +
      QStringLiteral("  when ") + typeName +
      QStringLiteral(" = 'float' then case when c.precision = 53 then '' else '(' + cast(c.precision as varchar(10)) + ')' end") + kCrLf +
      QStringLiteral("  else isnull('(' + case when c2.CHARACTER_MAXIMUM_LENGTH = -1 then 'MAX' else "
                     "cast(c2.CHARACTER_MAXIMUM_LENGTH as varchar(10)) end + ')', '')") + kCrLf +
      QStringLiteral("  end + case when c.is_filestream = 1 then ' FILESTREAM' else '' end end");
  // The schema-qualified, bracket-quoted table name that IDENT_SEED and IDENT_INCR need.
  const QString qualifiedTable = QStringLiteral("quotename(schema_name(t.schema_id)) + '.' + quotename(t.name)");
  // Each flag adds a text with a leading blank, so an identity column with seed 1 and step 1 gives
  // " IDENTITY(1,1)".
  const QString extra =
      QStringLiteral("case when c.is_sparse = 1 then ' SPARSE' else '' end") + kCrLf +
      QStringLiteral("  + case when c.is_identity = 1 then ' IDENTITY(' + cast(IDENT_SEED(") + qualifiedTable +
      QStringLiteral(") as varchar(40)) + ',' + cast(IDENT_INCR(") + qualifiedTable +
      QStringLiteral(") as varchar(40)) + ')' else '' end") + kCrLf +
      QStringLiteral("  + case when c.is_rowguidcol = 1 then ' ROWGUIDCOL' else '' end");
  // The join to INFORMATION_SCHEMA.COLUMNS by column, table and schema supplies COLUMN_DEFAULT and
  // the character length that COLUMN_TYPE uses.
  const QStringList lines{
      QStringLiteral("select p.value AS description, c2.COLUMN_DEFAULT, case when ic.object_id is not null then 'PRI' "
                     "else '' end AS COLUMN_KEY   , t.name as TABLE_NAME , c.name as COLUMN_NAME , "
                     "TYPE_NAME(c.user_type_id) as DATA_TYPE , ") + columnType + QStringLiteral(" as COLUMN_TYPE ") +
          QStringLiteral(", ") + extra + QStringLiteral(" as EXTRA ") + QStringLiteral(", c.is_nullable as IS_NULLABLE "),
      QStringLiteral("from sys.columns c "),
      QStringLiteral("inner join sys.tables t on t.object_id = c.object_id "),
      QStringLiteral("inner join INFORMATION_SCHEMA.COLUMNS c2 on c2.COLUMN_NAME = c.name and c2.TABLE_NAME = t.name "
                     "and c2.TABLE_SCHEMA = schema_name(t.schema_id) "),
      // The key columns are those of the primary key.
      QStringLiteral("left join sys.indexes ind on ind.object_id = c.object_id and ind.is_primary_key = 1 "),
      QStringLiteral("left join sys.index_columns ic on ic.object_id = ind.object_id and ic.index_id = ind.index_id "
                     "and ic.column_id = c.column_id "),
      QStringLiteral("left join sys.computed_columns cc (NOLOCK) on cc.object_id = c.object_id and cc.column_id = c.column_id "),
      QStringLiteral("left join sys.extended_properties p on p.major_id = c.object_id and p.minor_id = c.column_id "),
      QStringLiteral("where c.is_hidden = 0 ") + condition,
      QStringLiteral("order by c.column_id"),
  };
  // The condition sits on the where line, so it must start with "and" or be empty.
  return lines.join(kCrLf);
}
} // namespace

// With an empty condition, the rows cover every user table.
QString MsSqlTableColumnsSql() { return MsSqlColumnsSql(QString()); }

QString MsSqlTableColumnsSql(const QString& tableLiteral) {
  // Only the table name is matched, so same-named tables of different schemas all appear.
  return MsSqlColumnsSql(QStringLiteral("and t.name = ") + tableLiteral + QLatin1Char(' '));
}

QString MsSqlViewColumnsSql(const QString& viewLiteral) {
  // A view's rows carry empty COLUMN_TYPE, COLUMN_KEY and EXTRA, so they have the same fields as
  // the table statements except description.
  return QStringLiteral(
             "SELECT COLUMN_DEFAULT as COLUMN_DEFAULT, TABLE_NAME, COLUMN_NAME, DATA_TYPE, '' AS COLUMN_TYPE, "
             "IS_NULLABLE, '' as COLUMN_KEY, '' AS EXTRA FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ") +
         viewLiteral + QStringLiteral(" ORDER BY ORDINAL_POSITION");
}

QString SqliteTableInfoSql(const QString& tableLiteral) {
  return QStringLiteral("PRAGMA table_info(") + tableLiteral + QStringLiteral(");");
}
