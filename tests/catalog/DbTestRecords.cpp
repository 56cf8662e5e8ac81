// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbTestRecords.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"

#include <QFileInfo>
#include <QUuid>

// The host field holds host and port together as "host:port".
std::unique_ptr<TDb> MariaDbRecord(const TMariaDbTestServer& server, const QString& database) {
  auto db = std::make_unique<TDb>();
  db->name = QStringLiteral("MariaDB test");
  db->driverId = QStringLiteral("mysql");
  db->hostIp = server.host + QLatin1Char(':') + QString::number(server.port);
  db->user = server.user;
  db->password = server.password;
  db->database = database;
  db->GenerateUniqueId();
  return db;
}

std::unique_ptr<TDb> SqliteRecord(const QString& file) {
  auto db = std::make_unique<TDb>();
  const QString fileName = QFileInfo(file).fileName();
  db->name = fileName;
  db->driverId = QStringLiteral("SQLite");
  // SQLite has no server, so the host, user and name fields are filled from the file name and a
  // fixed port, while the database field keeps the full path.
  db->hostIp = fileName + QStringLiteral(":1433");
  db->user = fileName;
  db->password = QStringLiteral("x");
  db->database = file;
  db->GenerateUniqueId();
  return db;
}

int LogToNotes() { return ActivityLogText().count(QStringLiteral("/* Log to ")); }

QString ActivityLogText() {
  QStringList lines;
  // Takes column 1 of each log row, one row per line.
  for (int r = 0; r < Log().RowCount(); ++r) lines << Log().Cell(1, r);
  return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<TDb> PostgresRecord(const TPostgresTestServer& server, const QString& schema) {
  auto db = std::make_unique<TDb>();
  db->name = QStringLiteral("PostgreSQL test");
  db->driverId = QStringLiteral("PostgreSQL");
  db->hostIp = server.host + QLatin1Char(':') + QString::number(server.port);
  db->user = server.user;
  db->password = server.password;
  // The record connects to the "postgres" database and works in `schema`.
  db->database = QStringLiteral("postgres");
  db->schema = schema;
  db->GenerateUniqueId();
  return db;
}

// A random 16-character name with a "kt_" prefix keeps tests that share a server apart. `record`
// is built from `name`, so `name` must be declared before it for this initializer order to hold.
TFreshPostgresSchema::TFreshPostgresSchema(const TPostgresTestServer& server)
    : name(QStringLiteral("kt_") + QUuid::createUuid().toString(QUuid::Id128).left(16)),
      record(PostgresRecord(server, name)),
      server_(server) {
  // The schema is created through a separate record with no schema set, using the shared `sql`.
  const auto admin = PostgresRecord(server_);
  admin->dbConnect();
  sql.SetText(QStringLiteral("CREATE SCHEMA ") + admin->fTable(name));
  sql.Execute();
}

TFreshPostgresSchema::~TFreshPostgresSchema() {
  // Every exception is caught, because an exception leaving a destructor would terminate the run.
  try {
    const auto admin = PostgresRecord(server_);
    admin->dbConnect();
    sql.SetText(QStringLiteral("DROP SCHEMA IF EXISTS ") + admin->fTable(name) + QStringLiteral(" CASCADE"));
    sql.ExecSQL();
  } catch (...) {
    // The server went away: nothing left to drop.
  }
}

TFreshPostgresDatabase::TFreshPostgresDatabase(const TPostgresTestServer& server)
    : name(QStringLiteral("kt_") + QUuid::createUuid().toString(QUuid::Id128).left(16)), server_(server) {
  const auto admin = PostgresRecord(server_);
  // Admin turns any failure into false; an EXPECT is used here because this is a constructor.
  EXPECT_TRUE(Admin(QStringLiteral("CREATE DATABASE ") + admin->fTable(name))) << "the test database could not be made";
  // The working record is made only after the database exists and points at it by name.
  record = PostgresRecord(server_);
  record->database = name;
}

TFreshPostgresDatabase::~TFreshPostgresDatabase() {
  const auto admin = PostgresRecord(server_);
  // WITH (FORCE) drops the database even while sessions are still connected to it; Admin swallows
  // any error.
  Admin(QStringLiteral("DROP DATABASE IF EXISTS ") + admin->fTable(name) + QStringLiteral(" WITH (FORCE)"));
}

// Connects to the "postgres" database and runs one statement on the shared `sql`, giving true on
// success and false on any exception.
bool TFreshPostgresDatabase::Admin(const QString& statement) {
  try {
    const auto admin = PostgresRecord(server_);
    admin->dbConnect();
    sql.SetText(statement);
    sql.ExecSQL();
    return true;
  } catch (...) {
    return false;  // the server went away
  }
}

// `server_` is a record on the "mysql" database, used here and in the destructor to create and
// drop the test database.
TFreshMariaDb::TFreshMariaDb(const TMariaDbTestServer& server)
    : name(QStringLiteral("kt_") + QUuid::createUuid().toString(QUuid::Id128).left(16)),
      server_(MariaDbRecord(server, QStringLiteral("mysql"))) {
  server_->dbConnect();
  sql.SetText(QStringLiteral("CREATE DATABASE ") + server_->fTable(name));
  sql.Execute();
  record = MariaDbRecord(server, name);
}

TFreshMariaDb::~TFreshMariaDb() {
  try {
    server_->dbConnect();
    sql.SetText(QStringLiteral("DROP DATABASE IF EXISTS ") + server_->fTable(name));
    sql.ExecSQL();
  } catch (...) {
    // The server went away: nothing left to drop.
  }
}

// Each live test starts with the shared connection closed, no remembered parameters and an empty
// log.
void TLiveConnectionTest::SetUp() {
  dbConnection.Close();
  ForgetConnectedParams();
  Log().Reset();
}

void TLiveConnectionTest::TearDown() {
  // The shared statement is closed before the connection it runs on.
  sql.Close();
  dbConnection.Close();
  ForgetConnectedParams();
}

std::unique_ptr<TDb> FirebirdRecord(const TFirebirdTestServer& server) {
  auto db = std::make_unique<TDb>();
  db->driverId = QStringLiteral("IB");
  // Host and port are joined with '/' here, where the other records use ':'; this record gets no
  // name and no GenerateUniqueId call.
  db->hostIp = server.host + QLatin1Char('/') + QString::number(server.port);
  db->database = server.database;
  db->user = server.user;
  db->password = server.password;
  return db;
}
