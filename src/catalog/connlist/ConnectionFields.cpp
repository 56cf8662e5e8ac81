// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/ConnectionFields.h"

#include "catalog/PasswordPlaceholders.h"
#include "catalog/PostgresCatalogSql.h"
#include "catalog/TDb.h"
#include "foundation/Dialogs.h"
#include "foundation/sql/TSql.h"

// Host and port come split through GetHostName and GetHostPort, the reverse of the joining done in
// AssignFieldsTo.
TConnectionFields FieldsOf(const TDb& db) {
  TConnectionFields fields;
  fields.id = db.id;
  fields.name = db.name;
  fields.host = db.GetHostName();
  fields.port = db.GetHostPort();
  fields.user = db.user;
  fields.password = db.password;
  fields.database = db.database;
  fields.driverId = db.driverId;
  fields.depDirectory = db.depDirectory;
  fields.depMask = db.depMask;
  fields.foreignKeys = db.sqliteForeignKeys;
  fields.schema = db.schema;
  fields.sslMode = db.sslMode;
  fields.ssh = db.ssh;
  return fields;
}

void AssignFieldsTo(const TConnectionFields& fields, TDb& db) {
  db.id = fields.id;
  db.name = fields.name;
  // Host db1 with port 5432 gives "db1:5432". An empty port still leaves the colon: "db1:".
  db.hostIp = fields.host + QLatin1Char(':') + fields.port;
  db.user = fields.user;
  db.password = fields.password;
  db.database = fields.database;
  db.driverId = fields.driverId;
  db.depDirectory = fields.depDirectory;
  db.depMask = fields.depMask;
  db.sqliteForeignKeys = fields.foreignKeys;
  // A blank or whitespace-only schema becomes "public"; any other schema is stored trimmed.
  db.schema = fields.schema.trimmed().isEmpty() ? QStringLiteral("public") : fields.schema.trimmed();
  db.sslMode = fields.sslMode;
  // isSqLite reads the driverId assigned above, so this line must come after it. SQLite records
  // get default SSH settings whatever the fields hold.
  db.ssh = db.isSqLite() ? TSshSettings() : fields.ssh;
  // Comes last so the placeholder is decided from the final driver and password.
  FillPasswordPlaceholder(db);
}

std::unique_ptr<TDb> TemporaryRecord(const TConnectionFields& fields) {
  auto db = std::make_unique<TDb>();
  AssignFieldsTo(fields, *db);
  // Marked active so the temporary record behaves like an enabled connection.
  db->active = 1;
  return db;
}

// The temporary record is only asked whether it is Prepared and is then destroyed.
bool FieldsComplete(const TConnectionFields& fields) { return TemporaryRecord(fields)->Prepared(); }

namespace {
// Connects the live connection with the record; false after the box that says why.
bool ConnectShowingErrors(TDb& record) {
  // An incomplete record shows kFillAllFields and never reaches dbConnect.
  if (!record.Prepared()) {
    DlgChyba(kFillAllFields);
    return false;
  }
  try {
    // A plain false from dbConnect is passed back without a box from here; only an ESqlError shows
    // its message.
    return record.dbConnect();
  } catch (const ESqlError& error) {
    DlgChyba(error.Message());
    return false;
  }
}
} // namespace

bool TestConnectionFields(const TConnectionFields& fields) {
  auto record = TemporaryRecord(fields);
  return ConnectShowingErrors(*record);
}

namespace {
QStringList NamesOf(ISqlRunner& runner, const QString& statement) {
  runner.SetText(statement);
  runner.Open();
  QStringList names;
  // The "name" field is looked up again on every row.
  for (runner.First(); !runner.Eof(); runner.Next()) names << runner.FieldByName(QStringLiteral("name")).AsString();
  runner.Close();
  return names;
}
} // namespace

QStringList ReadSchemaNames(ISqlRunner& runner) { return NamesOf(runner, PostgresSchemasSql()); }

QStringList SchemaDropDownList(const TConnectionFields& fields) {
  auto record = TemporaryRecord(fields);
  if (!record->Prepared()) {
    DlgChyba(kFillAllFields);
    return {};
  }
  if (!ConnectShowingErrors(*record)) return {};
  try {
    // Reads through the global runner sql, which the connect above has just connected with the
    // record.
    return ReadSchemaNames(sql);
  } catch (const ESqlError& error) {
    DlgChyba(error.Message());
    return {};
  }
}

QStringList DatabaseDropDownList(const TConnectionFields& fields) {
  auto record = TemporaryRecord(fields);
  // These defaults let a server be reached before a database is chosen. MS SQL always uses master,
  // replacing whatever database was typed.
  if (record->isMySql() && record->database.isEmpty()) record->database = QStringLiteral("information_schema");
  if (record->isMsSql()) record->database = QStringLiteral("master");
  if (record->isPostgres() && record->database.isEmpty()) record->database = QStringLiteral("postgres");
  if (!record->Prepared()) {
    DlgChyba(kFillAllFields);
    return {};
  }
  // The live connection is closed and its remembered parameters dropped before connecting with the
  // record's fields.
  dbConnection.Close();
  ForgetConnectedParams();
  if (!ConnectShowingErrors(*record)) return {};
  try {
    return ReadDatabaseNames(*record, sql);
  } catch (const ESqlError& error) {
    DlgChyba(error.Message());
    return {};
  }
}

// Any engine other than MySQL, MS SQL and PostgreSQL (SQLite, for one) gets an empty list without
// a statement being run.
QStringList ReadDatabaseNames(const TDb& record, ISqlRunner& runner) {
  QString statement;
  QString column;
  if (record.isMySql()) {
    statement = QStringLiteral("SHOW DATABASES");
    column = QStringLiteral("Database");
  } else if (record.isMsSql()) {
    statement = QStringLiteral("SELECT name FROM master.sys.databases");
    column = QStringLiteral("name");
  } else if (record.isPostgres()) {
    statement = PostgresDatabasesSql();
    column = QStringLiteral("name");
  } else {
    return {};
  }
  runner.SetText(statement);
  runner.Open();
  QStringList names;
  for (runner.First(); !runner.Eof(); runner.Next()) {
    const QString name = runner.FieldByName(column).AsString();
    // Only MySQL skips information_schema, and only when the name matches exactly in lower case.
    if (record.isMySql() && name == QLatin1String("information_schema")) continue;
    names << name;
  }
  runner.Close();
  return names;
}
