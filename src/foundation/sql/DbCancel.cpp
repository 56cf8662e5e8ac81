// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/DbCancel.h"

#include "foundation/sql/MariaDbBatch.h"
#include "foundation/sql/PostgresHandle.h"
#include "foundation/sql/SqliteBatch.h"

#include <QSqlQuery>
#include <QVariant>
#include <QSqlDriver>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <mysql.h>
#include <sys/socket.h>
#include <sqlite3.h>

void InterruptSqlite(void* handle) {
  if (handle != nullptr) sqlite3_interrupt(static_cast<sqlite3*>(handle));
}

bool KillMySqlQuery(const TConnectionSettings& settings, qint64 serverConnectionId) {
  bool sent = false;
  static std::atomic<int> counter{0};
  const QString name = QStringLiteral("kestrel_cancel_%1").arg(++counter);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(settings.qtDriver, name);
    db.setHostName(settings.hostName);
    db.setPort(settings.port > 0 ? settings.port : -1);
    db.setUserName(settings.userName);
    db.setPassword(settings.password);
    db.setDatabaseName(settings.databaseName);
    QString options = settings.connectOptions;
    if (!options.contains(QLatin1String("MYSQL_OPT_CONNECT_TIMEOUT")))
      options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5");
    db.setConnectOptions(options);
    if (db.open()) {
      QSqlQuery kill(db);
      sent = kill.exec(QStringLiteral("KILL QUERY %1").arg(serverConnectionId));
      kill.finish();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return sent;
}

int MySqlSocket(const QSqlDatabase& db) {
  MYSQL* handle = MariaDbHandle(db);
  return handle ? static_cast<int>(mysql_get_socket(handle)) : -1;
}

void ShutDownSocket(int socket) {
  if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
}

namespace {
// A function of a client library that a Qt driver has loaded (privately, so it is not among
// the program's own symbols); nullptr when the library is not in the process.
void* LoadedFunction(const char* library, const char* function) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* found = dlsym(handle, function);
  dlclose(handle);  // only the count taken by RTLD_NOLOAD; the driver keeps it loaded
  return found;
}
} // namespace

bool CancelOdbcStatement(const QVariant& statementHandle) {
  if (!statementHandle.isValid() || qstrcmp(statementHandle.typeName(), "SQLHANDLE") != 0) return false;
  void* handle = *static_cast<void* const*>(statementHandle.constData());
  if (handle == nullptr) return false;
  // The ODBC driver manager is in the process once Qt's ODBC driver is; it is looked up
  // there rather than linked, since only MS SQL connections need it.
  using TSqlCancel = short (*)(void*);
  const auto sqlCancel = reinterpret_cast<TSqlCancel>(LoadedFunction("libodbc.so.2", "SQLCancel"));
  if (sqlCancel == nullptr) return false;
  sqlCancel(handle);
  return true;
}

quint64 FirebirdHandle(const QSqlDatabase& db) {
  if (!db.isValid() || !db.isOpen() || !db.driver()) return 0;
  const QVariant v = db.driver()->handle();
  const qsizetype size = v.metaType().sizeOf();
  // Qt's Firebird driver hands its handle out as a plain unsigned number ("uint").
  const bool known = qstrcmp(v.typeName(), "isc_db_handle") == 0 || qstrcmp(v.typeName(), "uint") == 0;
  if (!v.isValid() || !known || size <= 0 || size > 8) return 0;
  quint64 handle = 0;
  std::memcpy(&handle, v.constData(), static_cast<size_t>(size));
  return handle;
}

bool CancelFirebird(quint64 dbHandle) {
  if (dbHandle == 0) return false;
  // ISC_STATUS fb_cancel_operation(ISC_STATUS*, isc_db_handle*, ISC_USHORT), with the
  // handle as wide as the client library's (32 bits on this platform).
  using TCancelOperation = intptr_t (*)(intptr_t*, unsigned int*, unsigned short);
  const auto cancelOperation = reinterpret_cast<TCancelOperation>(LoadedFunction("libfbclient.so.2", "fb_cancel_operation"));
  if (cancelOperation == nullptr) return false;
  constexpr unsigned short kCancelRaise = 3;
  intptr_t status[20] = {};
  auto handle = static_cast<unsigned int>(dbHandle);
  return cancelOperation(status, &handle, kCancelRaise) == 0;
}

QString CancelledMessage(qint64 elapsedMs) {
  return QStringLiteral("Cancelled after %1 s").arg(static_cast<double>(elapsedMs) / 1000.0, 0, 'f', 1);
}

int InTransactionHere(const QSqlDatabase& db, TEngine engine, bool roundTrip) {
  if (!db.isValid() || !db.isOpen()) return -1;
  if (engine == TEngine::Sqlite) {
    sqlite3* handle = SqliteHandle(db);
    return handle ? (sqlite3_get_autocommit(handle) ? 0 : 1) : -1;
  }
  if (engine == TEngine::Postgres) return PostgresInTransaction(db);
  if (engine == TEngine::MySql && roundTrip) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT @@in_transaction")) && q.next()) return q.value(0).toInt() ? 1 : 0;
  }
  return -1;
}

QString CancelledTransactionNote(int before, int after) {
  if (after == 1) return QStringLiteral("The open transaction is still open: commit or roll it back.");
  if (before == 1 && after == 0) return QStringLiteral("The engine rolled back the open transaction.");
  return QString();
}
