// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stopping a running statement from outside its database thread, and the words that report
// a stopped one.
#include "foundation/sql/TDbConnection.h"
#include "foundation/sql/Engine.h"

#include <QString>

// SQLite: interrupts whatever runs on the handle (a void* to the engine's sqlite3).
void InterruptSqlite(void* handle);
// MySQL/MariaDB: "KILL QUERY id" sent on a short-lived connection of its own with the same
// settings. Failures are ignored: the statement then runs to its end.
// True when the KILL was sent.
bool KillMySqlQuery(const TConnectionSettings& settings, qint64 serverConnectionId);
// MySQL/MariaDB: the socket of the client-library handle behind a Qt connection, -1 when
// there is none.
int MySqlSocket(const QSqlDatabase& db);
// Ends the connection on the socket at once: a statement waiting for the server fails with
// a lost connection. For a server that cannot be reached any more (the network is gone).
void ShutDownSocket(int socket);
// ODBC: SQLCancel on the statement handle behind a Qt ODBC result (a QVariant of type
// "SQLHANDLE"); false when the handle or the driver manager's SQLCancel is not there.
bool CancelOdbcStatement(const QVariant& statementHandle);
// Firebird: the database handle behind a Qt Firebird connection (0 when there is none), and
// fb_cancel_operation on it, looked up in the client library the driver loaded.
quint64 FirebirdHandle(const QSqlDatabase& db);
bool CancelFirebird(quint64 dbHandle);
// "Cancelled after 4.2 s"
QString CancelledMessage(qint64 elapsedMs);
// Whether the connection is inside a transaction: 1 yes, 0 no, -1 unknown. Runs on the
// database thread; `roundTrip` allows asking the server.
int InTransactionHere(const QSqlDatabase& db, TEngine engine, bool roundTrip);
// The log line about the user's transaction after a cancel, from the states before and
// after; empty when there is nothing to say.
QString CancelledTransactionNote(int before, int after);
