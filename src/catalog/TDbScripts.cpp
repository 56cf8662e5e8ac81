// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts generated from the catalog: a table's creation script with its relations, the
// SELECTs that make the server write INSERT and UPDATE statements for exported rows, and
// the small statements around them (comment, grouping, key columns, checksums, file paths).
#include "catalog/TDb.h"

#include "foundation/sql/ISqlRunner.h"
#include "foundation/text/StrUtils.h"

#include <QUuid>

namespace {
// A text the server puts together: fixed texts (which may hold quoted names) go in as
// literals, expressions as they are; CONCAT on most engines, "||" on SQLite.
class TServerConcat {
public:
  explicit TServerConcat(const TDb& db) : db_(db) {}

  void Text(const QString& text) { pending_ += text; }
  void Expression(const QString& expression) {
    Flush();
    parts_ << expression;
  }
  QString Sql() {
    Flush();
    switch (db_.Engine()) {
      case TEngine::Sqlite: return parts_.join(QLatin1String(" || "));
      case TEngine::MySql:
      case TEngine::MsSql:
      case TEngine::Firebird:
      case TEngine::Postgres: break;
    }
    return QStringLiteral("CONCAT(") + parts_.join(QLatin1String(", ")) + QLatin1Char(')');
  }

private:
  void Flush() {
    if (!pending_.isEmpty()) parts_ << db_.fValue(pending_);
    pending_.clear();
  }

  const TDb& db_;
  QString pending_;
  QStringList parts_;
};

// The column's value as the text of a literal that reads back as the value, or the bare
// word null.
QString ValueLiteralExpression(const TDb& db, const TColumn& column) {
  TServerConcat quoted(db);
  quoted.Text(db.isMsSql() ? QStringLiteral("N'") : QStringLiteral("'"));
  quoted.Expression(db.GetScriptInsertTable_duplApost(db.GetDateColumn(column)));
  quoted.Text(QStringLiteral("'"));
  return QStringLiteral("case when ") + db.fCol(column.name) + QStringLiteral(" is null then 'null' else ") +
         quoted.Sql() + QStringLiteral(" end");
}

// What the produced INSERT writes for a column of the key to the master row exported just
// before: the master's new key.
QString MasterKeyText(const TDb& db, const TFk& Fk, const QString& column) {
  switch (db.Engine()) {
    case TEngine::MySql: return QStringLiteral("@_id");
    case TEngine::Sqlite:
    case TEngine::Postgres:
      return QStringLiteral("(SELECT max(") + db.fCol(Fk.MirrorColumn(column)) + QStringLiteral(") FROM ") +
             db.fTable(Fk.referencedTable) + QLatin1Char(')');
    case TEngine::MsSql:
    case TEngine::Firebird: break;
  }
  return QStringLiteral("IDENT_CURRENT(") + db.fValue(Fk.referencedTable) + QLatin1Char(')');
}

// The key columns, then the further columns asked for that are not among them.
QString PrimaryKeyList(const TDb& db, const TColumnList& columns, const QStringList& further = {}) {
  QString list;
  QStringList listed;
  for (const auto& c : columns)
    if (c->isPrimary()) {
      list += QStringLiteral(", ") + db.fCol(c->name);
      listed << c->name;
    }
  for (const QString& name : further)
    if (!listed.contains(name)) {
      list += QStringLiteral(", ") + db.fCol(name);
      listed << name;
    }
  return list;
}
} // namespace

QString TDb::GetScriptCreateTable(TTable& Table, bool OneSpaceOnly) {
  if (!CatalogConnected()) return {};
  ISqlRunner& r = CatalogRunner();
  QString script = Table.GetDefinition(*this, r);
  QString joins = GetDescriptionFakeJoins(Table);
  // A name holding "*/" would end the comment early.
  joins.replace(QLatin1String("*/"), QLatin1String("* /"));
  if (!joins.isEmpty()) script += QStringLiteral("\r\n\r\n\r\n/*\r\n") + joins + QStringLiteral("\r\n*/");
  if (OneSpaceOnly) script = StrNahradSpatne(QStringLiteral("  "), QStringLiteral(" "), script);
  return script;
}

QString TDb::GetDescriptionFakeJoins(const TTable& Table) {
  QStringList lines;
  const auto line = [](const TFk& fk) {
    return fk.columnsCsv(true) + QStringLiteral(" \u2192 ") + fk.referencedColumnCsv(true);
  };
  for (const TFk* fk : GetFksFrom(Table.Name)) lines << line(*fk);
  if (const TFkList* incoming = GetFks(Table.Name))
    for (const auto& fk : *incoming) lines << line(*fk);
  return lines.join(QLatin1String("\r\n"));
}

QString TDb::GetScriptInsertTable_duplApost(const QString& x) const {
  // MySQL reads a backslash in a literal as an escape: it is doubled as well.
  // PostgreSQL's replace takes text only: every other type is cast.
  const QString value = isMySql()     ? QStringLiteral("replace(") + x + QStringLiteral(", '\\\\', '\\\\\\\\')")
                        : isPostgres() ? QStringLiteral("CAST(") + x + QStringLiteral(" AS text)")
                                       : x;
  return QStringLiteral("replace(") + value + QStringLiteral(", '''', '''''')");
}

QString TDb::GetScriptInsertTable(const TTable& Table, const QString& WhereLimit, const TFk* Fk,
                                  bool WithAutoincColumns, const QStringList& ReadColumns) {
  // Only a column paired with the master's auto-increment column takes the master's new
  // key, and only when that column is left out (the master got a key of the server's);
  // every other column of the key keeps its value. Read before the table's own columns:
  // a miss in the column cache reloads it.
  QStringList masterAutoinc;
  if (Fk != nullptr && !WithAutoincColumns)
    if (const TColumnList* master = GetColumns(Fk->referencedTable))
      for (const auto& m : *master)
        if (m->isAutoIncrement()) masterAutoinc << m->name;
  const auto takesMasterKey = [&](const TColumn& c) {
    return Fk != nullptr && Fk->ContainsColumn(c.name) && masterAutoinc.contains(Fk->MirrorColumn(c.name));
  };
  const TColumnList* columns = GetColumns(Table.Name);
  if (columns == nullptr) return {};
  QStringList names;
  QList<const TColumn*> listed;
  for (const auto& c : *columns) {
    if (c->isAutoIncrement() && !WithAutoincColumns) continue;
    names << fCol(c->name);
    listed << c.get();
  }
  TServerConcat insert(*this);
  insert.Text(QStringLiteral("INSERT INTO ") + fTable(Table.Name) + QStringLiteral(" (") +
              names.join(QLatin1String(", ")) + QStringLiteral(") VALUES ("));
  for (qsizetype i = 0; i < listed.size(); ++i) {
    if (i > 0) insert.Text(QStringLiteral(", "));
    const TColumn& c = *listed[i];
    if (takesMasterKey(c))
      insert.Expression(fValue(MasterKeyText(*this, *Fk, c.name)));
    else
      insert.Expression(ValueLiteralExpression(*this, c));
  }
  insert.Text(QStringLiteral(");"));
  return QStringLiteral("SELECT ") + insert.Sql() + PrimaryKeyList(*this, *columns, ReadColumns) + QStringLiteral(" FROM ") +
         fTable(Table.Name) + WhereLimit + QLatin1Char(';');
}

QString TDb::GetScriptUpdateTable(const TTable& Table, const QString& WhereLimit) {
  const TColumnList* columns = GetColumns(Table.Name);
  if (columns == nullptr) return {};
  QList<const TColumn*> keys;
  QList<const TColumn*> others;
  for (const auto& c : *columns) (c->isPrimary() ? keys : others) << c.get();
  // Without a key every row would be overwritten; without other columns there is nothing to set.
  if (keys.isEmpty() || others.isEmpty()) return {};
  TServerConcat update(*this);
  update.Text(QStringLiteral("UPDATE ") + fTable(Table.Name) + QStringLiteral(" SET "));
  for (qsizetype i = 0; i < others.size(); ++i) {
    if (i > 0) update.Text(QStringLiteral(", "));
    update.Text(fCol(others[i]->name) + QStringLiteral(" = "));
    update.Expression(ValueLiteralExpression(*this, *others[i]));
  }
  update.Text(QStringLiteral(" WHERE "));
  for (qsizetype i = 0; i < keys.size(); ++i) {
    if (i > 0) update.Text(QStringLiteral(" AND "));
    update.Text(fCol(keys[i]->name) + QStringLiteral(" = "));
    update.Expression(ValueLiteralExpression(*this, *keys[i]));
  }
  update.Text(QStringLiteral(";"));
  return QStringLiteral("SELECT ") + update.Sql() + QStringLiteral(" FROM ") + fTable(Table.Name) + WhereLimit +
         QLatin1Char(';');
}

QString TDb::GetSqlDescription(const TTable& Table, const QString& Description) const {
  switch (Engine()) {
    case TEngine::Sqlite: return {};
    case TEngine::MySql:
    case TEngine::Firebird:
      return QStringLiteral("ALTER TABLE ") + fTable(Table.Name) + QStringLiteral(" COMMENT = ") + fValue(Description);
    case TEngine::Postgres:
      return QStringLiteral("COMMENT ON TABLE ") + fTable(Table.Name) + QStringLiteral(" IS ") +
             (Description.isEmpty() ? QStringLiteral("NULL") : fValue(Description));
    case TEngine::MsSql: break;
  }
  const QString table = fValue(Table.Name);
  QStringList batch{
      QStringLiteral("declare @check bit"),
      QStringLiteral("select @check = COUNT(*) from sys.tables inner join sys.extended_properties tableDesc on "
                     "tables.object_id = tableDesc.major_id and tableDesc.name = 'TableDescription' where tables.name = ") +
          table,
      QStringLiteral("if (@check = 1) begin"),
      QStringLiteral("exec sp_dropextendedproperty @name=N'TableDescription', @level0type=N'SCHEMA', @level0name=N'dbo', "
                     "@level1type=N'TABLE', @level1name=") +
          table,
      QStringLiteral("end")};
  if (!Description.isEmpty())
    batch << QStringLiteral("EXEC sys.sp_addextendedproperty @name=N'TableDescription', @value=") + fValue(Description) +
                 QStringLiteral(", @level0type=N'SCHEMA', @level0name=N'dbo', @level1type=N'TABLE', @level1name=") + table;
  return QStringLiteral("Exec(") + fValue(batch.join(QLatin1String("\r\n"))) + QLatin1Char(')');
}

QString TDb::GetScriptColumnGroupBy(const QString& TableName, const QString& ColumnName) const {
  const QString column = fCol(ColumnName);
  return QStringLiteral("SELECT ") + column + QStringLiteral(", count(*) as quantity\r\nFROM ") + fTable(TableName) +
         QStringLiteral("\r\nGROUP BY ") + column + QStringLiteral("\r\nORDER BY ") + column + QStringLiteral(" ASC");
}

QString TDb::GetPKCsv(const TTable& Table) {
  if (const TIndexList* list = GetIndexes(Table.Name))
    for (const auto& index : *list)
      if (index->is_primaryKey) return index->columns;
  return {};
}

QString TDb::ColumnsCsvAddDesc(const TTable& Table, const QString& columns) {
  QStringList parts;
  for (const QString& part : columns.split(QLatin1Char(','))) {
    const QString name = part.trimmed();
    const TColumn* column = GetColumnByName(Table.Name, name);
    if (column != nullptr && !column->Description.isEmpty())
      parts << QStringLiteral("%1 (%2)").arg(name, column->descriptionSafe());
    else
      parts << name;
  }
  return parts.join(QLatin1String(", "));
}

QString TDb::GetCheckSumForTable(const QString& Table) {
  if (isSqLite()) return QUuid::createUuid().toString();
  if (!CatalogConnected()) return {};
  ISqlRunner& r = CatalogRunner();
  r.SetText(QStringLiteral("CHECKSUM TABLE ") + fTable(Table));
  r.Open();
  return r.FieldByName(QStringLiteral("Checksum")).AsString();
}

namespace {
QString DatabaseFilePath(TDb& db, const char* type) {
  if (!db.CatalogConnected()) return {};
  ISqlRunner& r = db.CatalogRunner();
  r.SetText(QStringLiteral("SELECT physical_name as path FROM sys.database_files where type_desc='") +
            QLatin1String(type) + QLatin1Char('\''));
  r.Open();
  return r.Eof() ? QString() : r.FieldByName(QStringLiteral("path")).AsString();
}
} // namespace

QString TDb::getMdfFile() { return DatabaseFilePath(*this, "ROWS"); }

QString TDb::getLdfFile() { return DatabaseFilePath(*this, "LOG"); }
