#include "foundation/sql/TDbConnection.h"

#include <QSqlError>

TDbConnection dbConnection;

QString EngineOfQtDriver(const QString& qtDriver) {
  const QString d = qtDriver.toUpper();
  if (d == QLatin1String("QMARIADB") || d == QLatin1String("QMYSQL")) return QStringLiteral("MYSQL");
  if (d == QLatin1String("QODBC") || d == QLatin1String("QTDS")) return QStringLiteral("MSSQL");
  if (d == QLatin1String("QSQLITE")) return QStringLiteral("SQLITE");
  if (d == QLatin1String("QIBASE")) return QStringLiteral("IB");
  return {};
}

TDbConnection::TDbConnection(const QString& connectionName) : connectionName_(connectionName) {}

// Nothing of Qt's connection registry is touched here: at program exit that registry may
// already be gone. Close() removes the connection while the program runs.
TDbConnection::~TDbConnection() = default;

bool TDbConnection::Open(const TConnectionSettings& settings, QString* error) {
  TConnectionSettings wanted = settings;
  if (wanted.engine.isEmpty()) wanted.engine = EngineOfQtDriver(wanted.qtDriver);
  wanted.engine = wanted.engine.toUpper();

  if (created_ && QtDriver().compare(wanted.qtDriver, Qt::CaseInsensitive) != 0) Close();
  if (!created_ || !QSqlDatabase::contains(connectionName_)) {
    QSqlDatabase::addDatabase(wanted.qtDriver, connectionName_);
    created_ = true;
  }
  settings_ = wanted;

  QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
  if (db.isOpen()) db.close();
  if (!db.isValid()) {
    if (error) *error = QStringLiteral("The database driver %1 is not available.").arg(wanted.qtDriver);
    return false;
  }
  db.setHostName(wanted.hostName);
  db.setPort(wanted.port > 0 ? wanted.port : -1);
  db.setUserName(wanted.userName);
  db.setPassword(wanted.password);
  db.setDatabaseName(wanted.databaseName);
  db.setConnectOptions(wanted.connectOptions);
  if (!db.open()) {
    if (error) *error = db.lastError().text();
    return false;
  }
  if (error) error->clear();
  return true;
}

void TDbConnection::Close() {
  if (!created_) return;
  {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
  created_ = false;
}

bool TDbConnection::Connected() const {
  return created_ && QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase TDbConnection::Database() const {
  if (!created_) return {};
  return QSqlDatabase::database(connectionName_, false);
}
