// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dialect/KeyDdl.h"

#include "catalog/TDb.h"

#include <QStringList>

namespace {
// A referential rule as the statement writes it.
QString RuleText(const QString& rule) { return QString(rule).replace(QLatin1Char('_'), QLatin1Char(' ')); }
} // namespace

QString GetSqlAddPK(const TDb& db, const QString& TableName, const QString& columns) {
  // The columns go in unquoted and as given. The key is not named, and the text is the same on
  // every engine.
  return QStringLiteral("Alter table ") + db.fTable(TableName) + QStringLiteral(" ADD PRIMARY KEY (") + columns + QLatin1Char(')');
}

QString GetSqlAddIndex(const TDb& db, const QString& IndexName, const QString& TableName, const QString& columns, bool unique,
                       bool primary) {
  // primary wins over unique, and the index name is then not used.
  if (primary) return GetSqlAddPK(db, TableName, columns);
  switch (db.Engine()) {
    case TEngine::MsSql:
      if (unique) return QStringLiteral("CREATE UNIQUE INDEX ") + db.fTable(IndexName) + QStringLiteral(" ON ") + db.fTable(TableName) +
                         QLatin1Char('(') + columns + QLatin1Char(')');
      return QStringLiteral("CREATE NONCLUSTERED INDEX ") + db.fTable(IndexName) + QStringLiteral(" ON ") + db.fTable(TableName) +
             QStringLiteral(" (") + columns + QLatin1Char(')');
    // SQLite shares PostgreSQL's CREATE [UNIQUE] INDEX name ON table form.
    case TEngine::Sqlite:  // SQLite has no ALTER TABLE … ADD INDEX
    case TEngine::Postgres:
      return QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") + db.fTable(IndexName) +
             QStringLiteral(" ON ") + db.fTable(TableName) + QStringLiteral(" (") + columns + QLatin1Char(')');
    case TEngine::MySql:
    case TEngine::Firebird: break;
  }
  // MySQL and Firebird write a unique index as a named UNIQUE KEY constraint and any other index
  // as ADD INDEX.
  if (unique) return QStringLiteral("ALTER TABLE ") + db.fTable(TableName) + QStringLiteral(" ADD CONSTRAINT ") + db.fTable(IndexName) +
                     QStringLiteral(" UNIQUE KEY(") + columns + QLatin1Char(')');
  return QStringLiteral("ALTER TABLE ") + db.fTable(TableName) + QStringLiteral(" ADD INDEX ") + db.fTable(IndexName) + QStringLiteral(" (") +
         columns + QLatin1Char(')');
}

QString GetSqlDropPK(TDb& db, const QString& TableName) {
  switch (db.Engine()) {
    case TEngine::MsSql:
    case TEngine::Postgres: {
      // The key is a constraint named like its index.
      const QString drop = db.isMsSql() ? QStringLiteral("alter Table ") + db.fTable(TableName) + QStringLiteral(" drop constraint ")
                                        : QStringLiteral("ALTER TABLE ") + db.fTable(TableName) + QStringLiteral(" DROP CONSTRAINT ");
      QString text;
      // The result is empty when the indexes cannot be loaded or none of them is the primary key.
      // Each primary-key index adds one drop, with no separator between drops.
      if (const TIndexList* indexes = db.GetIndexes(TableName)) {
        for (const auto& index : *indexes)
          if (index->is_primaryKey) text += drop + db.fTable(index->name);
      }
      return text;
    }
    case TEngine::MySql:
    case TEngine::Sqlite:
    case TEngine::Firebird: break;
  }
  // MySQL, SQLite and Firebird drop the key without naming it.
  return QStringLiteral("Alter table ") + db.fTable(TableName) + QStringLiteral(" DROP PRIMARY KEY");
}

QString GetSqlDropIndex(TDb& db, const QString& TableName, const TIndex& Index) {
  // A primary-key index is dropped as a key, not as an index.
  if (Index.is_primaryKey) return GetSqlDropPK(db, TableName);
  switch (db.Engine()) {
    case TEngine::Sqlite:    // index names are per database
    case TEngine::Postgres:  // per schema
      return QStringLiteral("DROP INDEX ") + db.fTable(Index.name);
    case TEngine::MySql:
    case TEngine::MsSql:
    case TEngine::Firebird: break;
  }
  // MySQL, MS SQL and Firebird name the table as well as the index.
  return QStringLiteral("DROP INDEX ") + db.fTable(Index.name) + QStringLiteral(" ON ") + db.fTable(TableName);
}

QString GetSqlDropIndex(TDb& db, const QString& TableName, const QString& IndexName) {
  const TIndex* index = db.GetIndexByName(TableName, IndexName);
  // When no index has that name, the result is empty.
  return index == nullptr ? QString() : GetSqlDropIndex(db, TableName, *index);
}

QString getSqlFkCreate(const TDb& db, const TFk& Fk) {
  QStringList columns, referenced;
  // The two lists stay aligned: column i references referenced column i.
  for (int i = 0; i < Fk.RefCount(); ++i) {
    columns << db.fCol(Fk.Ref(i).column);
    referenced << db.fCol(Fk.Ref(i).referencedColumn);
  }
  QString text = QStringLiteral("ALTER TABLE ") + db.fTable(Fk.table) + QStringLiteral(" ADD CONSTRAINT ") + db.fTable(Fk.constraint) +
                 QStringLiteral("  FOREIGN KEY (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") REFERENCES ") +
                 db.fTable(Fk.referencedTable) + QStringLiteral(" (") + referenced.join(QStringLiteral(", ")) + QLatin1Char(')');
  // Each rule is written only when it is set. Underscores become spaces, so "SET_NULL" gives "SET
  // NULL".
  if (!Fk.onDelete.isEmpty()) text += QStringLiteral(" ON DELETE ") + RuleText(Fk.onDelete);
  if (!Fk.onUpdate.isEmpty()) text += QStringLiteral(" ON UPDATE ") + RuleText(Fk.onUpdate);
  return text;
}

QString getSqlFkDrop(const TDb& db, const TFk& Fk) {
  // MS SQL and PostgreSQL drop the key as a constraint; the other engines use DROP FOREIGN KEY.
  const bool constraint = db.isMsSql() || db.isPostgres();
  return QStringLiteral("ALTER TABLE ") + db.fTable(Fk.table) +
         (constraint ? QStringLiteral(" DROP CONSTRAINT ") : QStringLiteral(" DROP FOREIGN KEY ")) + db.fTable(Fk.constraint);
}
