// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dialect/ColumnDdl.h"

#include "catalog/TDb.h"
#include "catalog/dialect/DefaultValue.h"

#include <QStringList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Both sides are padded with a space, so the result can sit between the type or extra and a
// following default clause without further spacing.
QString Nullability(bool nullable) { return nullable ? QStringLiteral(" NULL ") : QStringLiteral(" NOT NULL "); }

// An identity or generated column takes no default of its own.
bool HasOwnValue(const TColumn& column) {
  // The extra text counts as an identity column when it contains IDENTITY anywhere, and as a
  // generated column only when it starts with GENERATED; letter case is ignored in both tests.
  return column.extra.contains(QLatin1String("IDENTITY"), Qt::CaseInsensitive) ||
         column.extra.startsWith(QLatin1String("GENERATED"), Qt::CaseInsensitive);
}

// A rename is a statement of its own; the type (only when it changes, converting every row's
// value with a cast), nullability and default are one ALTER TABLE, which the server applies
// whole or not at all.
QString PostgresAlterColumn(const TDb& db, const TColumn& Column, const QString& newName, const QString& newType, bool nullable,
                            const QString& defaultCombo) {
  // The later actions name the column by its new name, because the rename statement is written
  // before them and runs first.
  const QString table = db.fTable(Column.table);
  const QString column = db.fCol(newName);
  QString text;
  // A rename statement is written only when the names differ; otherwise the script starts directly
  // with the ALTER TABLE.
  if (Column.name != newName)
    text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME COLUMN ") + db.fCol(Column.name) + QStringLiteral(" TO ") +
           column + QLatin1Char(';') + kCrLf;
  QStringList actions;
  const QString alter = QStringLiteral("ALTER COLUMN ") + column;
  // The type test trims both sides and ignores case, so "integer" against "INTEGER " writes no
  // TYPE action. A real change writes, for a column x becoming bigint, TYPE bigint USING
  // x::bigint, with x quoted by fCol.
  if (newType.trimmed().compare(Column.columnType.trimmed(), Qt::CaseInsensitive) != 0)
    actions << alter + QStringLiteral(" TYPE ") + newType + QStringLiteral(" USING ") + column + QStringLiteral("::") + newType;
  // Nullability is written every time, so the list of actions is never empty and the ALTER TABLE
  // always has at least one action.
  actions << alter + (nullable ? QStringLiteral(" DROP NOT NULL") : QStringLiteral(" SET NOT NULL"));
  if (!HasOwnValue(Column)) {
    // The combo's clause is trimmed. Only a clause starting with "DEFAULT " becomes SET DEFAULT;
    // an empty entry or "(AUTO_INCREMENT)" gives DROP DEFAULT.
    const QString defaultText = getDefaultColumnValueFromCombo(db, defaultCombo).trimmed();
    actions << alter + (defaultText.startsWith(QLatin1String("DEFAULT "), Qt::CaseInsensitive) ? QStringLiteral(" SET ") + defaultText
                                                                                               : QStringLiteral(" DROP DEFAULT"));
  }
  // The actions are joined by a comma, CR LF and a two-space indent, for example "ALTER TABLE t
  // ALTER COLUMN c DROP NOT NULL,\r\n  ALTER COLUMN c DROP DEFAULT;".
  return text + QStringLiteral("ALTER TABLE ") + table + QLatin1Char(' ') + actions.join(QLatin1Char(',') + kCrLf + QStringLiteral("  ")) +
         QLatin1Char(';');
}
} // namespace

QString GetSqlAlterColumn(const TDb& db, const TColumn& Column, const QString& newName, const QString& newType,
                          const QString& extra, bool nullable, const QString& defaultCombo) {
  // MySQL and Firebird leave the switch and use the CHANGE form below it.
  switch (db.Engine()) {
    case TEngine::MsSql: {
      QString text;
      if (Column.name != newName) {
        // sp_rename receives the qualified old name as one string literal. The GO line and blank
        // line that follow make the rename its own batch, ahead of the ALTER.
        text = QStringLiteral("EXEC sp_rename ") + db.fValue(db.fTable(Column.table) + QLatin1Char('.') + db.fCol(Column.name)) +
               QStringLiteral(", ") + db.fValue(newName) + QStringLiteral(", 'COLUMN';") + kCrLf + QStringLiteral("GO") + kCrLf + kCrLf;
      }
      // The ALTER already uses the new name. The default combo is not used on MS SQL.
      const QString alter = QStringLiteral("ALTER TABLE ") + db.fTable(Column.table) + QStringLiteral(" ALTER COLUMN ") + db.fCol(newName) +
                            QLatin1Char(' ') + newType + QLatin1Char(' ') + extra + Nullability(nullable);
      // The guard runs the ALTER only when a column with the new name exists. The ALTER is passed
      // to exec as a quoted string, so it is compiled only when the guard holds.
      return text + QStringLiteral("IF COL_LENGTH(") + db.fValue(Column.table) + QStringLiteral(", ") + db.fValue(newName) +
             QStringLiteral(") IS NOT NULL") + kCrLf + QStringLiteral("begin") + kCrLf + QStringLiteral("  exec(") + db.fValue(alter) +
             QLatin1Char(')') + kCrLf + QStringLiteral("end");
    }
    case TEngine::Sqlite:
      // On SQLite, newType, extra, nullability and default are not applied.
      return QStringLiteral("ALTER TABLE ") + db.fTable(Column.table) + QStringLiteral(" RENAME COLUMN ") + db.fCol(Column.name) +
             QStringLiteral(" TO ") + db.fCol(newName);
    case TEngine::Postgres: return PostgresAlterColumn(db, Column, newName, newType, nullable, defaultCombo);
    case TEngine::MySql:
    case TEngine::Firebird: break;
  }
  // Example: "ALTER TABLE t CHANGE a b int  NOT NULL  DEFAULT 5". The default clause brings its
  // own leading space, or is empty when the combo entry is empty.
  return QStringLiteral("ALTER TABLE ") + db.fTable(Column.table) + QStringLiteral(" CHANGE ") + db.fCol(Column.name) +
         QLatin1Char(' ') + db.fCol(newName) + QLatin1Char(' ') + newType + QLatin1Char(' ') + extra + Nullability(nullable) +
         getDefaultColumnValueFromCombo(db, defaultCombo);
}

QString getSqlDropColumn(const TDb& db, const QString& TableName, const QString& ColumnName) {
  if (!db.isMsSql()) return QStringLiteral("ALTER TABLE ") + db.fTable(TableName) + QStringLiteral(" DROP COLUMN ") + db.fCol(ColumnName);
  // The default constraint's name is looked up by table and column id in sys.default_constraints.
  // It is dropped first through dynamic SQL with QUOTENAME, because a column that still has a
  // default constraint cannot be dropped; the column's drop follows in the same batch.
  return QStringLiteral("DECLARE @ConstraintName nvarchar(200)\r\nDECLARE @table NVARCHAR(200)\r\nDECLARE @column NVARCHAR(200)\r\n") +
         QStringLiteral("SET @table = ") + db.fValue(TableName) + kCrLf + QStringLiteral("SET @column = ") + db.fValue(ColumnName) + kCrLf +
         QStringLiteral("SELECT @ConstraintName = Name FROM SYS.DEFAULT_CONSTRAINTS") + kCrLf +
         QStringLiteral("WHERE PARENT_OBJECT_ID = OBJECT_ID(@table) AND PARENT_COLUMN_ID = (SELECT column_id FROM sys.columns") + kCrLf +
         QStringLiteral("WHERE NAME = @column AND object_id = OBJECT_ID(@table))") + kCrLf +
         QStringLiteral("IF @ConstraintName IS NOT NULL") + kCrLf +
         QStringLiteral("\tEXEC('ALTER TABLE ' + QUOTENAME(@table) + ' DROP CONSTRAINT ' + QUOTENAME(@ConstraintName))") + kCrLf + kCrLf +
         QStringLiteral("EXEC('ALTER TABLE ' + QUOTENAME(@table) + ' DROP COLUMN ' + QUOTENAME(@column))");
}

QString GetScriptCreateColumn(TDb& db, const QString& TableName, const QString& ColumnName) {
  const TColumnList* columns = db.GetColumns(TableName);
  if (columns == nullptr) return QString();
  // A linear search; the column name must match exactly, letter case included.
  for (const auto& column : *columns) {
    if (column->name != ColumnName) continue;
    // PostgreSQL's serial column is its nextval default: the catalog's "auto_increment" is no
    // word of its own there.
    const bool serial = db.isPostgres() && column->isAutoIncrement() && !HasOwnValue(*column);
    QString text = QStringLiteral("ALTER TABLE ") + db.fTable(TableName) + QStringLiteral(" ADD ") + db.fCol(column->name) +
                   QLatin1Char(' ') + column->columnType + QLatin1Char(' ') + (serial ? QString() : column->extra);
    // The default is written as the catalog stores it, without going through the combo form.
    if (!column->defaultValue.isEmpty()) text += QStringLiteral(" DEFAULT ") + column->defaultValue;
    return text;
  }
  return QString();
}
