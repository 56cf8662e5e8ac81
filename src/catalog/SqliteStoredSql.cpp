// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/SqliteStoredSql.h"

#include "catalog/CatalogRows.h"
#include "catalog/TDb.h"
#include "foundation/sql/ISqlRunner.h"

QStringList SqliteTableObjectSql(const TDb& db, ISqlRunner& runner, const QString& table, const QStringList& types) {
  QStringList quoted;
  // Each type, like the table name, is quoted as a literal by fValue before it joins the
  // statement.
  for (const QString& type : types) quoted << db.fValue(type);
  runner.SetText(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ") + db.fValue(table) +
                 QStringLiteral(" COLLATE NOCASE AND type IN (") + quoted.join(QStringLiteral(", ")) +
                 QStringLiteral(") AND sql IS NOT NULL ORDER BY type = 'trigger', rowid"));
  runner.Open();
  QStringList statements;
  for (runner.First(); !runner.Eof(); runner.Next()) statements << CatalogText(runner, QStringLiteral("sql"));
  runner.Close();
  return statements;
}
