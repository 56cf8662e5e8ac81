// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TDb.h"

#include "foundation/sql/TSql.h"

#include <QUuid>

QString TDb::GetHostName() const {
  const qsizetype colon = hostIp.indexOf(QLatin1Char(':'));
  return colon < 0 ? hostIp : hostIp.left(colon);
}

QString TDb::GetHostPort() const {
  const qsizetype colon = hostIp.indexOf(QLatin1Char(':'));
  // Without a colon the port is the engine's default: 5432 on PostgreSQL and 3306 for every other
  // engine. Otherwise it is the text after the first colon, cut to 1000 characters, so
  // "db.local:3307" gives "3307".
  if (colon < 0) return isPostgres() ? QStringLiteral("5432") : QStringLiteral("3306");
  return hostIp.mid(colon + 1, 1000);
}

// Each engine test is false when driverId names no engine, because Driver() is then empty.
bool TDb::isMySql() const { return Driver() && Driver()->engine == TEngine::MySql; }

bool TDb::isMsSqlWithOsAuth() const { return Driver() && Driver()->osAuth; }

bool TDb::isMsSql() const { return Driver() && Driver()->engine == TEngine::MsSql; }

bool TDb::isSqLite() const { return Driver() && Driver()->engine == TEngine::Sqlite; }

bool TDb::isIB() const { return Driver() && Driver()->engine == TEngine::Firebird; }

bool TDb::isPostgres() const { return Driver() && Driver()->engine == TEngine::Postgres; }

QString TDb::DriverCode() const { return isMsSql() ? QStringLiteral("MSSQL") : driverId; }

QString TDb::AssistantEngineName() const {
  const std::optional<TDriverId> driver = Driver();
  return driver ? StoredDriverId(driver->engine, driver->osAuth) : driverId;
}

TEngine TDb::Engine() const { return Driver() ? Driver()->engine : TEngine::MySql; }

// Only active exactly 1 counts as enabled, and the host name is taken without its port.
bool TDb::Prepared() const {
  return active == 1 && !GetHostName().isEmpty() && !database.isEmpty() && !user.isEmpty() &&
         !password.isEmpty();
}

void TDb::GenerateUniqueId() {
  const QUuid uuid = QUuid::createUuid();
  // A null UUID leaves the id and both secret flags unchanged.
  if (uuid.isNull()) return;
  id = uuid.toString(QUuid::WithBraces).toUpper();
  // Nothing can be in the secret store under a new id: saving it asks the store nothing.
  dbSecretMayBeStored_ = false;
  sshSecretMayBeStored_ = false;
}

// The shared runner's last insert id, not the catalog runner's, as decimal text.
QString TDb::getLastInsertId() { return QString::number(sql.LastInsertId()); }
