// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/TableSql.h"

#include "catalog/TDb.h"
#include "catalog/dialect/DefaultValue.h"

namespace {
// Line break used between the parts of the MS SQL guard that SqlAddColumn builds.
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

// Each engine gets its own auto-increment `id` key. MS SQL uses IDENTITY(1,1) with a clustered
// primary key named "PK__" + name, quoted like a table name. SQLite uses INTEGER PRIMARY KEY
// AUTOINCREMENT. MySQL and Firebird break out of the switch to the shared AUTO_INCREMENT form
// below, which also serves any engine value not listed.
QString SqlCreateTable(const TDb& db, const QString& name) {
  switch (db.Engine()) {
    case TEngine::MsSql:
      return QStringLiteral("CREATE TABLE ") + db.fTable(name) + QStringLiteral("(\t[id] [int] NOT NULL IDENTITY(1,1), CONSTRAINT ") +
             db.fTable(QStringLiteral("PK__") + name) +
             QStringLiteral(" PRIMARY KEY CLUSTERED(\t[id] ASC)WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, "
                            "ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]) ON [PRIMARY]");
    case TEngine::Sqlite:
      return QStringLiteral("CREATE TABLE ") + db.fTable(name) + QStringLiteral(" (\r`id` INTEGER PRIMARY KEY AUTOINCREMENT);");
    case TEngine::MySql:
    case TEngine::Firebird: break;
  }
  return QStringLiteral("CREATE TABLE ") + db.fTable(name) + QStringLiteral(" (\r`id` INT NOT NULL AUTO_INCREMENT,\rPRIMARY KEY (`id`)\r);");
}

// MS SQL renames through sp_rename, whose arguments are strings, so both names pass through fValue
// as literals rather than fTable. SQLite uses ALTER TABLE … RENAME TO, and the remaining engines
// use RENAME TABLE.
QString SqlRenameTable(const TDb& db, const QString& oldName, const QString& newName) {
  switch (db.Engine()) {
    case TEngine::MsSql:
      return QStringLiteral("exec sp_rename ") + db.fValue(oldName) + QStringLiteral(", ") + db.fValue(newName) + QLatin1Char(';');
    case TEngine::Sqlite:
      return QStringLiteral("ALTER TABLE ") + db.fTable(oldName) + QStringLiteral(" RENAME TO ") + db.fTable(newName) + QLatin1Char(';');
    case TEngine::MySql:
    case TEngine::Firebird: break;
  }
  return QStringLiteral("RENAME TABLE ") + db.fTable(oldName) + QStringLiteral(" TO ") + db.fTable(newName) + QLatin1Char(';');
}

// getObjectName supplies the object's kind word, so the same text drops a view as "DROP view …".
QString SqlDropTable(const TDb& db, const TTable& table) {
  return QStringLiteral("DROP ") + table.getObjectName() + QLatin1Char(' ') + db.fTable(table.Name);
}

// The name stays unquoted here because the title is for display only.
QString DropTableTitle(const TTable& table) { return QStringLiteral("Drop ") + table.getObjectName() + QLatin1Char(' ') + table.Name; }

QString NewColumnType(const TDb& db) {
  switch (db.Engine()) {
    case TEngine::MsSql: return QStringLiteral("nvarchar(50)");
    case TEngine::Sqlite: return QStringLiteral("text");
    case TEngine::MySql:
    case TEngine::Firebird: break;
  }
  return QStringLiteral("VARCHAR(50)");
}

// The statement is ALTER TABLE … ADD column type, then NULL or NOT NULL, then the default clause
// from the box's entry. For example, column "note" of type text, nullable, gives "ALTER TABLE <t>
// ADD <note> text NULL " followed by the default clause.
QString SqlAddColumn(const TDb& db, const QString& table, const QString& name, const QString& type, bool nullable,
                     const QString& defaultCombo) {
  const QString statement = QStringLiteral("ALTER TABLE ") + db.fTable(table) + QStringLiteral(" ADD ") + db.fCol(name) + QLatin1Char(' ') +
                            type + (nullable ? QStringLiteral(" NULL ") : QStringLiteral(" NOT NULL ")) +
                            getDefaultColumnValueFromCombo(db, defaultCombo);
  // Other engines get the bare ADD, so running it on an existing column is left to the server to
  // reject.
  if (!db.isMsSql()) return statement;
  // COL_LENGTH is NULL only while the column is absent, so the guarded EXEC runs at most once. The
  // inner statement goes in as a literal through fValue, so the dialect escapes its own quotes.
  return QStringLiteral("IF COL_LENGTH(") + db.fValue(table) + QLatin1Char(',') + db.fValue(name) + QStringLiteral(") IS NULL") + kCrLf +
         QStringLiteral("begin") + kCrLf + QStringLiteral("  EXEC(") + db.fValue(statement) + QStringLiteral(") ") + kCrLf +
         QStringLiteral("end");
}
