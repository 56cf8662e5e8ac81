// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/QtConnectionSettings.h"

#include "catalog/TDb.h"

#include <gtest/gtest.h>

namespace {
// Builds a record for database "shop" and translates its ConnectionParams, forwarding asMaster. It
// fails the calling test with the error text if the translation is refused.
TConnectionSettings Translate(const QString& driverId, const QString& hostIp, bool asMaster = false,
                              const QString& user = QStringLiteral("bob"),
                              const QString& password = QStringLiteral("pw")) {
  TDb db;
  db.driverId = driverId;
  db.hostIp = hostIp;
  db.database = QStringLiteral("shop");
  db.user = user;
  db.password = password;
  TConnectionSettings settings;
  QString error;
  EXPECT_TRUE(QtConnectionSettings(db.ConnectionParams(asMaster), settings, error)) << error.toStdString();
  return settings;
}

TEST(QtConnectionSettingsTest, MySqlGoesToTheMariaDbDriver) {
  // "db.local:3307" is split at the colon into host and port.
  const TConnectionSettings s = Translate(QStringLiteral("mysql"), QStringLiteral("db.local:3307"));
  EXPECT_EQ(s.qtDriver, QStringLiteral("QMARIADB"));
  EXPECT_EQ(s.engine, TEngine::MySql);
  EXPECT_EQ(s.hostName, QStringLiteral("db.local"));
  EXPECT_EQ(s.port, 3307);
  EXPECT_EQ(s.databaseName, QStringLiteral("shop"));
  EXPECT_EQ(s.userName, QStringLiteral("bob"));
  EXPECT_EQ(s.password, QStringLiteral("pw"));
}

TEST(QtConnectionSettingsTest, MsSqlBecomesABraceQuotedOdbcString) {
  // The user and the password carry ';' and braces to test the quoting. Each value is wrapped in
  // braces with every '}' doubled, so "p}w;DRIVER={evil}" becomes "{p}}w;DRIVER={evil}}}" and
  // stays a single PWD value.
  const TConnectionSettings s =
      Translate(QStringLiteral("MsSql"), QStringLiteral("sql01:1433"), false, QStringLiteral("sa;x"),
                QStringLiteral("p}w;DRIVER={evil}"));
  EXPECT_EQ(s.qtDriver, QStringLiteral("QODBC"));
  EXPECT_EQ(s.engine, TEngine::MsSql);
  EXPECT_EQ(s.databaseName,
            QStringLiteral("DRIVER={FreeTDS};SERVER={sql01};PORT={1433};DATABASE={shop};UID={sa;x};"
                           "PWD={p}}w;DRIVER={evil}}};ClientCharset=UTF-8"));
  // For MS SQL everything travels in the ODBC string, so the separate user and password are left
  // empty.
  EXPECT_TRUE(s.userName.isEmpty());
  EXPECT_TRUE(s.password.isEmpty());

  // A master connection swaps the database for master.
  const TConnectionSettings master = Translate(QStringLiteral("MsSql"), QStringLiteral("sql01:1433"), true);
  EXPECT_TRUE(master.databaseName.contains(QStringLiteral(";DATABASE={master};")));
}

TEST(QtConnectionSettingsTest, OsAuthenticationIsATrustedConnection) {
  const TConnectionSettings s = Translate(QStringLiteral("MsSql os-auth"), QStringLiteral("sql01:1433"));
  // OS authentication sends no UID or PWD, only Trusted_Connection=Yes.
  EXPECT_EQ(s.databaseName, QStringLiteral("DRIVER={FreeTDS};SERVER={sql01};PORT={1433};DATABASE={shop};"
                                           "Trusted_Connection=Yes;ClientCharset=UTF-8"));
}

TEST(QtConnectionSettingsTest, SqliteAndFirebird) {
  // For SQLite the database is the file itself, so the host and port are dropped.
  const TConnectionSettings lite = Translate(QStringLiteral("SQLite"), QStringLiteral("shop:1433"));
  EXPECT_EQ(lite.qtDriver, QStringLiteral("QSQLITE"));
  EXPECT_EQ(lite.databaseName, QStringLiteral("shop"));
  EXPECT_TRUE(lite.hostName.isEmpty());

  const TConnectionSettings fb = Translate(QStringLiteral("IB"), QStringLiteral("fb.local"));
  EXPECT_EQ(fb.qtDriver, QStringLiteral("QIBASE"));
  EXPECT_EQ(fb.engine, TEngine::Firebird);
  EXPECT_EQ(fb.hostName, QStringLiteral("fb.local"));
  // Firebird without a port in hostIp gets port 0.
  EXPECT_EQ(fb.port, 0);
  EXPECT_EQ(fb.userName, QStringLiteral("bob"));
  EXPECT_EQ(fb.password, QStringLiteral("pw"));
}

TEST(QtConnectionSettingsTest, PostgresGoesToTheQpsqlDriverWithItsSslModeAndSchema) {
  TDb db;
  db.driverId = QStringLiteral("PostgreSQL");
  db.hostIp = QStringLiteral("pg.local");  // no port: PostgreSQL's own
  db.database = QStringLiteral("shop");
  db.user = QStringLiteral("bob");
  db.password = QStringLiteral("p w;x");
  db.schema = QStringLiteral("sales");
  // With no port given, PostgreSQL's 5432 is filled in. The SSL mode defaults to prefer, and the
  // schema is passed on as well.
  EXPECT_EQ(db.ConnectionParams(),
            (QStringList{"DriverID=PostgreSQL", "Server=pg.local", "Port=5432", "Database=shop", "User_Name=bob",
                         "Password=p w;x", "SslMode=prefer", "Schema=sales"}));
  TConnectionSettings s;
  QString error;
  ASSERT_TRUE(QtConnectionSettings(db.ConnectionParams(), s, error)) << error.toStdString();
  EXPECT_EQ(s.qtDriver, QStringLiteral("QPSQL"));
  EXPECT_EQ(s.engine, TEngine::Postgres);
  EXPECT_EQ(s.hostName, QStringLiteral("pg.local"));
  EXPECT_EQ(s.port, 5432);
  EXPECT_EQ(s.password, QStringLiteral("p w;x"));  // never part of the options text
  // The options text holds the SSL mode plus a fixed timeout and application name, and never the
  // password.
  EXPECT_EQ(s.connectOptions, QStringLiteral("sslmode=prefer;connect_timeout=15;application_name=Kestrel"));
  db.sslMode = QStringLiteral("require");
  ASSERT_TRUE(QtConnectionSettings(db.ConnectionParams(), s, error));
  EXPECT_TRUE(s.connectOptions.startsWith(QStringLiteral("sslmode=require;")));
  // Only libpq's own modes reach the options.
  db.sslMode = QStringLiteral("prefer host=evil");
  // A mode that would smuggle in another libpq key is refused with an error rather than passed
  // through.
  EXPECT_FALSE(QtConnectionSettings(db.ConnectionParams(), s, error));
  EXPECT_EQ(error, QStringLiteral("Invalid SSL mode: prefer host=evil"));
}

TEST(QtConnectionSettingsTest, BadPortsAndUnknownDriversAreRefused) {
  TConnectionSettings settings;
  QString error;
  // A port must be a plain number in range, so "1:2" and 99999 are both refused. An unknown driver
  // id is refused by name.
  EXPECT_FALSE(QtConnectionSettings({QStringLiteral("DriverID=mysql"), QStringLiteral("Port=1:2")}, settings, error));
  EXPECT_EQ(error, QStringLiteral("Invalid port: 1:2"));
  EXPECT_FALSE(QtConnectionSettings({QStringLiteral("DriverID=MSSQL"), QStringLiteral("Port=99999")}, settings, error));
  EXPECT_EQ(error, QStringLiteral("Invalid port: 99999"));
  EXPECT_FALSE(QtConnectionSettings({QStringLiteral("DriverID=Oracle")}, settings, error));
  EXPECT_EQ(error, QStringLiteral("Unknown driver id: Oracle"));
}
} // namespace
