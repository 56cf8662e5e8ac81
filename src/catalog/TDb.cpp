#include "catalog/TDb.h"

#include "foundation/sql/TSql.h"

#include <QUuid>

namespace {
QString UpperId(const QString& driverId) { return driverId.toUpper(); }
} // namespace

QString TDb::GetHostName() const {
  const qsizetype colon = hostIp.indexOf(QLatin1Char(':'));
  return colon < 0 ? hostIp : hostIp.left(colon);
}

QString TDb::GetHostPort() const {
  const qsizetype colon = hostIp.indexOf(QLatin1Char(':'));
  return colon < 0 ? QStringLiteral("3306") : hostIp.mid(colon + 1, 1000);
}

bool TDb::isMySql() const { return UpperId(driverId) == QLatin1String("MYSQL"); }

bool TDb::isMsSqlWithOsAuth() const { return UpperId(driverId) == QLatin1String("MSSQL OS-AUTH"); }

bool TDb::isMsSql() const { return UpperId(driverId) == QLatin1String("MSSQL") || isMsSqlWithOsAuth(); }

bool TDb::isSqLite() const { return UpperId(driverId) == QLatin1String("SQLITE"); }

bool TDb::isIB() const { return UpperId(driverId) == QLatin1String("IB"); }

QString TDb::DriverCode() const { return isMsSql() ? QStringLiteral("MSSQL") : driverId; }

QString TDb::Engine() const {
  if (isMsSql()) return QStringLiteral("MSSQL");
  if (isSqLite()) return QStringLiteral("SQLITE");
  if (isIB()) return QStringLiteral("IB");
  return QStringLiteral("MYSQL");  // the MySQL form serves every other id
}

bool TDb::Prepared() const {
  return active == 1 && !GetHostName().isEmpty() && !database.isEmpty() && !user.isEmpty() &&
         !password.isEmpty();
}

void TDb::GenerateUniqueId() {
  const QUuid uuid = QUuid::createUuid();
  if (uuid.isNull()) return;
  id = uuid.toString(QUuid::WithBraces).toUpper();
}

QString TDb::getLastInsertId() { return QString::number(sql.LastInsertId()); }
