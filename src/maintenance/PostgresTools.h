// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PostgreSQL's client programs (pg_dump, pg_restore): where they are, the private password
// file they read the connection's password from, and their argument lists. The password is
// never an argument: the programs find it through PGPASSFILE.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TDb;

// The program beside Kestrel, else along PATH; empty when it is not found.
QString FindPostgresTool(const QString& name);
// The error logged when a program is not found.
QString PostgresToolMissingText(const QString& name);

// A folder only the user can enter, holding the password file (mode 0600) for one run of a
// program; the folder and the file go when it is destroyed.
class TPgPassFile {
public:
  // Writes the password for any server, database and user. Check Ok() afterwards.
  explicit TPgPassFile(const QString& password);
  bool Ok() const { return ok_; }
  QString Path() const;
  // "PGPASSFILE=" + Path(), the environment entry that points the programs at it.
  QString Environment() const;

private:
  QTemporaryDir dir_;
  bool ok_ = false;
};

// The password as a line of the password file: "*:*:*:*:" and the password with "\" and ":"
// escaped.
QString PgPassLine(const QString& password);
// A libpq connection string of host, port, user, database and SSL mode, every value quoted
// (so a database name is never read as options); no password.
QString PostgresConnInfo(const QString& host, const QString& port, const QString& user, const QString& database,
                         const QString& sslMode);
// pg_dump of the whole database in the custom archive format to standard output, never
// asking for a password.
QStringList PgDumpArguments(const QString& connInfo);
// pg_restore of an archive into the database: objects of the archive dropped first where they
// exist, all in one transaction (a failing restore leaves the database as it was), never
// asking for a password.
QStringList PgRestoreArguments(const QString& connInfo, const QString& archive);
