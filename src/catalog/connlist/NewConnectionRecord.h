// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records the "New database" dialog prepares, one per kind of connection, and the
// empty file that becomes a new SQLite database.
#include <QString>
#include <memory>

class TDb;

enum class TNewConnectionKind { MySql, MsSql, MsSqlOsAuth, Sqlite, Postgres };

// The dependency search's file masks of a new connection.
QString DefaultDepMask();

// A fresh active record with a new id, the kind's driver id and defaults: MySQL ":3306";
// PostgreSQL ":5432", schema "public" and SSL mode "prefer";
// MS SQL ":1433"; MS SQL with OS authentication also the logged-on user; SQLite the file as
// database, its name (without folder) as name and user and name + ":1433" as host.
// Engines that take no password get their placeholder.
std::unique_ptr<TDb> NewConnectionRecord(TNewConnectionKind kind, const QString& sqliteFile = QString());

// The file name chosen for a new SQLite database, with ".db" added when it has no
// extension.
QString NewSqliteFileName(const QString& chosen);
// Creates (or empties) the file: an empty file is a valid new SQLite database. False with
// the reason in `error` when the folder is missing or the file cannot be written.
bool CreateEmptySqliteFile(const QString& path, QString* error);
