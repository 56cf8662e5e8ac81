// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fields of the connection editor as plain values: taken from a record (host and port
// split), written back (host + ":" + port), checked, tested against the server, and the
// server's list of databases for the database drop-down.
#include "foundation/ssh/SshSettings.h"

#include <QString>
#include <QStringList>
#include <memory>

class ISqlRunner;
class TDb;

inline const QString kFillAllFields = QStringLiteral("Please fill in all required fields");
inline const QString kConnectionSuccessful = QStringLiteral("Connection successful");

struct TConnectionFields {
  QString id;
  QString name;
  QString host;
  QString port;
  QString user;
  QString password;
  QString database;
  QString driverId;
  QString depDirectory;
  QString depMask;
  bool foreignKeys = false;  // SQLite: the engine enforces foreign keys
  QString schema = QStringLiteral("public");   // PostgreSQL
  QString sslMode = QStringLiteral("prefer");  // PostgreSQL
  TSshSettings ssh;          // server engines: the SSH host (none when its host is empty)
};

// The editor's fields of a record (`Assign`).
TConnectionFields FieldsOf(const TDb& db);
// Writes the fields into a record (`AssignTo`): hostIp = host + ":" + port. An engine that
// takes no password keeps its placeholder whatever the password field holds.
void AssignFieldsTo(const TConnectionFields& fields, TDb& db);
// An active record made of the fields (for testing and listing).
std::unique_ptr<TDb> TemporaryRecord(const TConnectionFields& fields);
// Enough to connect: host, database, user and password given (placeholders count).
bool FieldsComplete(const TConnectionFields& fields);

// `Test`: "Please fill in all required fields" when incomplete; otherwise connects the live
// connection with the fields. A failure shows the driver's message in the error box.
bool TestConnectionFields(const TConnectionFields& fields);

// The database drop-down: a MySQL record without a database connects to
// "information_schema", an MS SQL one to "master"; the live connection is reconnected with
// those fields and the server's databases are listed (MySQL without "information_schema").
// Incomplete fields and failures show their error box and give an empty list.
QStringList DatabaseDropDownList(const TConnectionFields& fields);
// The list itself, read through a runner already connected to the record's server.
QStringList ReadDatabaseNames(const TDb& record, ISqlRunner& runner);

// PostgreSQL's schema drop-down: the database's schemas, "public" first, read through the
// live connection reconnected with the fields. Incomplete fields and failures show their
// error box and give an empty list.
QStringList SchemaDropDownList(const TConnectionFields& fields);
QStringList ReadSchemaNames(ISqlRunner& runner);
