// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/QtConnectionSettings.h"

#include "catalog/DriverId.h"

#include <QMap>

namespace {
// Keys are upper-cased so "DriverID" and "DRIVERID" match, while values keep their case. A value
// is everything after the first '=', so it may itself contain '='. A line without '=', or one that
// starts with it, is skipped, and a repeated key keeps its last value.
QMap<QString, QString> ParamMap(const QStringList& params) {
  QMap<QString, QString> map;
  for (const QString& line : params) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) map.insert(line.left(eq).toUpper(), line.mid(eq + 1));
  }
  return map;
}

// port is set to 0 before anything else, so an empty text means the driver's default port.
// Non-numeric text, 0, a negative value or anything above 65535 fails, with the text in error:
// "70000" is refused.
bool ReadPort(const QString& text, int& port, QString& error) {
  port = 0;
  if (text.isEmpty()) return true;  // the driver's default port
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value <= 0 || value > 65535) {
    error = QStringLiteral("Invalid port: ") + text;
    return false;
  }
  port = value;
  return true;
}
} // namespace

QString OdbcBraced(const QString& value) {
  // Example: a}b becomes {a}}b}.
  return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}');
}

namespace {
void MySqlSettings(const QMap<QString, QString>& p, TConnectionSettings& settings) {
  // This step cannot fail, so the caller reads the MySQL port after it.
  settings.qtDriver = QStringLiteral("QMARIADB");
  settings.hostName = p.value(QStringLiteral("SERVER"));
  settings.databaseName = p.value(QStringLiteral("DATABASE"));
  settings.userName = p.value(QStringLiteral("USER_NAME"));
  settings.password = p.value(QStringLiteral("PASSWORD"));
}

bool MsSqlSettings(const QMap<QString, QString>& p, TConnectionSettings& settings, QString& error) {
  int port = 0;
  if (!ReadPort(p.value(QStringLiteral("PORT")), port, error)) return false;
  // Each value is braced, so a ';' inside a server name or password stays part of that value.
  QStringList odbc{QStringLiteral("DRIVER={FreeTDS}"), QStringLiteral("SERVER=") + OdbcBraced(p.value(QStringLiteral("SERVER")))};
  // A port of 0, meaning none was given, leaves PORT out of the string.
  if (port > 0) odbc << QStringLiteral("PORT=") + OdbcBraced(QString::number(port));
  odbc << QStringLiteral("DATABASE=") + OdbcBraced(p.value(QStringLiteral("DATABASE")));
  // Only "Yes", in any case, selects a trusted connection, and then no UID or PWD is sent.
  if (p.value(QStringLiteral("OSAUTHENT")).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0) {
    odbc << QStringLiteral("Trusted_Connection=Yes");
  } else {
    odbc << QStringLiteral("UID=") + OdbcBraced(p.value(QStringLiteral("USER_NAME")))
         << QStringLiteral("PWD=") + OdbcBraced(p.value(QStringLiteral("PASSWORD")));
  }
  if (p.value(QStringLiteral("CHARACTERSET")).compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0) {
    odbc << QStringLiteral("ClientCharset=UTF-8");
  }
  settings.qtDriver = QStringLiteral("QODBC");
  // QODBC takes the whole ODBC connection string as its database name, so host, user and password
  // stay empty here.
  settings.databaseName = odbc.join(QLatin1Char(';'));
  return true;
}

void SqliteSettings(const QMap<QString, QString>& p, TConnectionSettings& settings) {
  settings.qtDriver = QStringLiteral("QSQLITE");
  settings.databaseName = p.value(QStringLiteral("DATABASE"));
  // Foreign keys are enforced only for "Yes", in any case. Any other value, or none at all, leaves
  // them off.
  settings.enforceForeignKeys = p.value(QStringLiteral("FOREIGNKEYS")).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

void FirebirdSettings(const QMap<QString, QString>& p, TConnectionSettings& settings) {
  // No port is read here, so port keeps the 0 of the reset settings.
  settings.qtDriver = QStringLiteral("QIBASE");
  settings.hostName = p.value(QStringLiteral("SERVER"));
  settings.databaseName = p.value(QStringLiteral("DATABASE"));
  settings.userName = p.value(QStringLiteral("USER_NAME"));
  settings.password = p.value(QStringLiteral("PASSWORD"));
}
// libpq's sslmode values; any other text is refused rather than passed into the options.
bool PostgresSettings(const QMap<QString, QString>& p, TConnectionSettings& settings, QString& error) {
  static const QStringList sslModes{QStringLiteral("disable"), QStringLiteral("allow"),   QStringLiteral("prefer"),
                                    QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
  // A missing SSLMODE means "prefer". The value is trimmed and lower-cased, so " REQUIRE " passes
  // as "require".
  const QString sslMode = p.value(QStringLiteral("SSLMODE"), QStringLiteral("prefer")).trimmed().toLower();
  if (!sslModes.contains(sslMode)) {
    error = QStringLiteral("Invalid SSL mode: ") + sslMode;
    return false;
  }
  settings.qtDriver = QStringLiteral("QPSQL");
  settings.hostName = p.value(QStringLiteral("SERVER"));
  settings.databaseName = p.value(QStringLiteral("DATABASE"));
  settings.userName = p.value(QStringLiteral("USER_NAME"));
  settings.password = p.value(QStringLiteral("PASSWORD"));
  settings.connectOptions = QStringLiteral("sslmode=") + sslMode + QStringLiteral(";connect_timeout=15;application_name=Kestrel");
  // The port is read last, so a bad port fails after the other fields are already filled.
  return ReadPort(p.value(QStringLiteral("PORT")), settings.port, error);
}
} // namespace

bool QtConnectionSettings(const QStringList& params, TConnectionSettings& settings, QString& error) {
  const QMap<QString, QString> p = ParamMap(params);
  // The reset comes first, so fields one engine leaves unset never keep a value from an earlier
  // call.
  settings = TConnectionSettings();
  const std::optional<TDriverId> driver = ParseDriverId(p.value(QStringLiteral("DRIVERID")));
  if (!driver) {
    error = UnknownDriverIdMessage(p.value(QStringLiteral("DRIVERID")));
    return false;
  }
  settings.engine = driver->engine;
  switch (driver->engine) {
    case TEngine::MySql:
      MySqlSettings(p, settings);
      return ReadPort(p.value(QStringLiteral("PORT")), settings.port, error);
    case TEngine::MsSql: return MsSqlSettings(p, settings, error);
    case TEngine::Sqlite: SqliteSettings(p, settings); return true;
    case TEngine::Firebird: FirebirdSettings(p, settings); return true;
    case TEngine::Postgres: return PostgresSettings(p, settings, error);
  }
  // Reached only when the engine is none of the handled cases.
  return false;
}
