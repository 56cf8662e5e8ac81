#include "foundation/sql/DbCancel.h"

#include "foundation/sql/SqliteBatch.h"

#include <QSqlQuery>
#include <atomic>
#include <sqlite3.h>

void InterruptSqlite(void* handle) {
  if (handle != nullptr) sqlite3_interrupt(static_cast<sqlite3*>(handle));
}

void KillMySqlQuery(const TConnectionSettings& settings, qint64 serverConnectionId) {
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
      kill.exec(QStringLiteral("KILL QUERY %1").arg(serverConnectionId));
      kill.finish();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
}

QString CancelledMessage(qint64 elapsedMs) {
  return QStringLiteral("Cancelled after %1 s").arg(static_cast<double>(elapsedMs) / 1000.0, 0, 'f', 1);
}

int InTransactionHere(const QSqlDatabase& db, const QString& engine, bool roundTrip) {
  if (!db.isValid() || !db.isOpen()) return -1;
  if (engine == QLatin1String("SQLITE")) {
    sqlite3* handle = SqliteHandle(db);
    return handle ? (sqlite3_get_autocommit(handle) ? 0 : 1) : -1;
  }
  if (engine == QLatin1String("MYSQL") && roundTrip) {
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
