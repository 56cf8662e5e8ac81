// SPDX-License-Identifier: GPL-3.0-or-later
// Pointing the one live connection at a record's database.
#include "catalog/MsSqlGetDdl.h"
#include "catalog/PostgresCatalogSql.h"
#include "catalog/QtConnectionSettings.h"
#include "catalog/SshRoute.h"
#include "catalog/TDb.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/SqlCursor.h"
#include "foundation/sql/TSql.h"

namespace {
// The parameter text the live connection was opened with, and the Qt settings it became:
// when dbConnection was reopened elsewhere, the settings differ and dbConnect reconnects.
QString connectedParams;
TConnectionSettings connectedSettings;
std::weak_ptr<TSshTunnel> connectedTunnel;  // the tunnel the live connection goes through

bool SameSettings(const TConnectionSettings& a, const TConnectionSettings& b) {
  return a.qtDriver == b.qtDriver && a.hostName == b.hostName && a.port == b.port &&
         a.userName == b.userName && a.password == b.password && a.databaseName == b.databaseName &&
         a.connectOptions == b.connectOptions && a.engine == b.engine &&
         a.enforceForeignKeys == b.enforceForeignKeys;
}

// A driver's message never shows the password, even when the driver echoes it.
QString WithoutSecret(QString text, const QString& secret) {
  if (secret.size() >= 3) text.replace(secret, QStringLiteral("*****"));
  return text;
}
} // namespace

void ForgetConnectedParams() {
  connectedParams.clear();
  connectedSettings = TConnectionSettings();
  connectedTunnel.reset();
}

QStringList TDb::ConnectionParams(bool asMaster) const {
  QStringList params{QStringLiteral("DriverID=") + DriverCode()};
  const std::optional<TDriverId> driver = Driver();
  if (!driver) return params;  // connecting says the id is unknown
  switch (driver->engine) {
    case TEngine::Sqlite:
      params << QStringLiteral("Database=") + database;
      if (sqliteForeignKeys) params << QStringLiteral("ForeignKeys=Yes");
      break;
    case TEngine::Firebird:
      params << QStringLiteral("Server=") + GetHostName() << QStringLiteral("Database=") + database
             << QStringLiteral("User_Name=") + user << QStringLiteral("Password=") + password;
      break;
    case TEngine::Postgres:
      params << QStringLiteral("Server=") + GetHostName() << QStringLiteral("Port=") + GetHostPort()
             << QStringLiteral("Database=") + database << QStringLiteral("User_Name=") + user
             << QStringLiteral("Password=") + password << QStringLiteral("SslMode=") + sslMode
             << QStringLiteral("Schema=") + schema;
      break;
    case TEngine::MySql:
    case TEngine::MsSql:
      params << QStringLiteral("Encrypt=No") << QStringLiteral("Server=") + GetHostName()
             << QStringLiteral("Port=") + GetHostPort()
             << (asMaster ? QStringLiteral("Database=master") : QStringLiteral("Database=") + database);
      if (driver->osAuth) {
        params << QStringLiteral("OSAuthent=Yes");
      } else {
        params << QStringLiteral("User_Name=") + user << QStringLiteral("Password=") + password;
      }
      params << QStringLiteral("CharacterSet=UTF8");
      break;
  }
  return params;
}

bool TDb::dbConnect(bool asMaster) {
  if (!Prepared()) return false;
  const QStringList params = ConnectionParams(asMaster);
  // The same parameters through another SSH host (or through none) are another connection.
  const QString text = params.join(QStringLiteral("\r\n")) + (ssh.Used() ? QStringLiteral("\r\nSSH=") + ssh.Key() : QString());
  const std::shared_ptr<TSshTunnel> heldTunnel = connectedTunnel.lock();
  if (dbConnection.Connected() && text == connectedParams && SameSettings(dbConnection.Settings(), connectedSettings) &&
      (!heldTunnel || heldTunnel->Alive())) {
    return true;
  }

  // The wait cursor shows while connecting; the one before comes back whatever happens.
  struct TWaitCursor {
    TSqlCursor before = CurrentSqlCursor();
    TWaitCursor() { SetSqlCursor(TSqlCursor::SqlWait); }
    ~TWaitCursor() { SetSqlCursor(before); }
  } waitCursor;
  Log().AddNote(QStringLiteral("Log to ") + GetHostName() + QStringLiteral(" / ") + database);
  ForgetConnectedParams();
  dbConnection.Close();
  // The tunnel first, so that a failure names its step; it stays open while the connection is.
  const std::shared_ptr<TSshTunnel> tunnel = TunnelFor(*this, params);
  const QStringList openParams = tunnel ? ThroughTunnel(Engine(), params, tunnel->LocalPort()) : params;
  TConnectionSettings settings;
  QString error;
  if (!QtConnectionSettings(openParams, settings, error)) throw ESqlError(SqlLayerMessage(error));
  if (!dbConnection.Open(settings, &error)) {
    dbConnection.Close();
    QString message = WithoutSecret(error, password);
    if (tunnel && !tunnel->LastError().isEmpty()) message += QStringLiteral("\n") + tunnel->LastError();
    throw ESqlError(SqlDriverMessage(settings.engine.value_or(Engine()), message));
  }
  dbConnection.HoldWhileOpen(tunnel);
  connectedTunnel = tunnel;
  Init();
  connectedParams = text;
  connectedSettings = dbConnection.Settings();
  return true;
}

void TDb::Init() { Init(sql); }

void TDb::Init(ISqlRunner& runner) {
  if (isPostgres()) {
    // Names without a schema are the connection's schema's; literals read as the program
    // writes them (a backslash stands for itself outside E'').
    for (const QString& statement : PostgresSessionSql(*this)) {
      runner.SetText(statement);
      runner.Execute();
    }
    return;
  }
  if (!isMsSql() || database == QLatin1String("master")) return;
  runner.SetText(QStringLiteral("IF OBJECT_ID('[sp_GetDDL]') IS NOT NULL DROP  PROCEDURE [sp_GetDDL];"));
  runner.Execute();
  runner.SetText(SpGetDdlProcedure());
  runner.Execute();
}
