// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbTestRecords.h"

#include "catalog/TDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TRecordingSqlRunner.h"
#include "foundation/sql/TSql.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Adds a probe for the server-side id of the current MariaDB connection. Equal ids mean the same
// connection was kept, and a new id means a reconnect.
class TDbConnectTest : public TLiveConnectionTest {
protected:
  static QString ConnectionId() {
    // Runs through sql, which uses whatever connection the last successful dbConnect made current.
    sql.SetText(QStringLiteral("SELECT CONNECTION_ID()"));
    // Opened without logging, so the probe adds nothing to the activity log that the tests
    // inspect.
    sql.OpenWithoutLog();
    return sql.Fields(0).AsString();
  }
};

// Calling dbConnect again on the same record keeps the connection (same id, one note). Each switch
// to another record reconnects and adds one Log-to note: 1, then 2 after SQLite, then 3 back on
// MariaDB with a new id.
TEST_F(TDbConnectTest, OneRecordConnectsOnceAndASwitchReconnects) {
  KESTREL_REQUIRE_MARIADB(server);
  QTemporaryDir dir;
  auto maria = MariaDbRecord(server, QStringLiteral("mysql"));
  auto lite = SqliteRecord(dir.filePath(QStringLiteral("switch.db")));

  ASSERT_TRUE(maria->dbConnect());
  const QString first = ConnectionId();
  ASSERT_TRUE(maria->dbConnect());
  EXPECT_EQ(ConnectionId(), first);
  EXPECT_EQ(LogToNotes(), 1);
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("/* Log to 127.0.0.1 / mysql */")) ||
              ActivityLogText().contains(QStringLiteral("/* Log to ") + server.host + QStringLiteral(" / mysql */")));

  ASSERT_TRUE(lite->dbConnect());
  EXPECT_EQ(dbConnection.Engine(), TEngine::Sqlite);
  EXPECT_EQ(LogToNotes(), 2);
  sql.SetText(QStringLiteral("SELECT sqlite_version()"));
  EXPECT_NO_THROW(sql.OpenWithoutLog());

  ASSERT_TRUE(maria->dbConnect());
  EXPECT_EQ(dbConnection.Engine(), TEngine::MySql);
  EXPECT_EQ(LogToNotes(), 3);
  EXPECT_NE(ConnectionId(), first);
}

// An inactive record or one without a password returns false without touching the current
// connection. The connection stays up with the same id, and no note is added.
TEST_F(TDbConnectTest, ARecordThatIsNotPreparedDoesNothing) {
  KESTREL_REQUIRE_MARIADB(server);
  auto maria = MariaDbRecord(server, QStringLiteral("mysql"));
  ASSERT_TRUE(maria->dbConnect());
  const QString before = ConnectionId();
  auto inactive = MariaDbRecord(server, QStringLiteral("information_schema"));
  inactive->active = 0;
  EXPECT_FALSE(inactive->dbConnect());
  auto noPassword = MariaDbRecord(server, QStringLiteral("information_schema"));
  noPassword->password.clear();
  EXPECT_FALSE(noPassword->dbConnect());
  EXPECT_EQ(LogToNotes(), 1);
  EXPECT_TRUE(dbConnection.Connected());
  EXPECT_EQ(ConnectionId(), before);
}

// A rejected login throws ESqlError carrying the server's "Access denied" text. Neither the
// message nor the activity log contains the password, and the connection is left marked as not
// connected.
TEST_F(TDbConnectTest, AFailedConnectionNamesNoPassword) {
  KESTREL_REQUIRE_MARIADB(server);
  auto wrong = MariaDbRecord(server, QStringLiteral("mysql"));
  wrong->password = QStringLiteral("Wr0ng-Secret-Pass");
  try {
    wrong->dbConnect();
    FAIL() << "connecting with a wrong password succeeded";
  } catch (const ESqlError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Access denied"))) << e.Message().toStdString();
    EXPECT_FALSE(e.Message().contains(wrong->password));
  }
  EXPECT_FALSE(dbConnection.Connected());
  EXPECT_FALSE(ActivityLogText().contains(wrong->password));
  // The right password then connects (nothing of the failed attempt is taken as connected).
  auto right = MariaDbRecord(server, QStringLiteral("mysql"));
  EXPECT_TRUE(right->dbConnect());
}

// Neither case needs a server: the unknown driver and the malformed port both fail with ESqlError,
// and nothing is left connected.
TEST_F(TDbConnectTest, AnUnknownDriverOrBadPortIsAClearError) {
  QTemporaryDir dir;
  auto bad = SqliteRecord(dir.filePath(QStringLiteral("x.db")));
  bad->driverId = QStringLiteral("Oracle");
  EXPECT_THROW(bad->dbConnect(), ESqlError);
  auto port = SqliteRecord(dir.filePath(QStringLiteral("x.db")));
  port->driverId = QStringLiteral("mysql");
  // Everything after the first colon is taken as the port, so "1:2" is rejected by name in the
  // message.
  port->hostIp = QStringLiteral("127.0.0.1:1:2");
  try {
    port->dbConnect();
    FAIL() << "a port of 1:2 was accepted";
  } catch (const ESqlError& e) {
    EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Invalid port: 1:2"))) << e.Message().toStdString();
  }
  EXPECT_FALSE(dbConnection.Connected());
}

// Init sends two statements (drop if present, then create sp_GetDDL) for both MsSql driver ids. It
// sends none for other drivers, and none when the database is exactly "master"; the case-sensitive
// match lets "Master" still get both.
TEST_F(TDbConnectTest, InitInstallsTheProcedureOnMsSqlOnly) {
  struct TCase { QString driverId; QString database; int statements; } cases[] = {
      {"MsSql", "erp", 2}, {"MsSql os-auth", "erp", 2}, {"MsSql", "master", 0},
      {"MsSql", "Master", 2}, {"mysql", "erp", 0}, {"SQLite", "erp", 0}};
  for (const auto& c : cases) {
    TRecordingSqlRunner runner;
    TDb db;
    db.driverId = c.driverId;
    db.database = c.database;
    db.Init(runner);
    // ASSERT stops at the first mismatching case, and the streamed driver and database name it.
    ASSERT_EQ(runner.statements.size(), c.statements) << c.driverId.toStdString() << " " << c.database.toStdString();
    if (c.statements == 0) continue;
    EXPECT_EQ(runner.statements[0],
              QStringLiteral("IF OBJECT_ID('[sp_GetDDL]') IS NOT NULL DROP  PROCEDURE [sp_GetDDL];"));
    EXPECT_TRUE(runner.statements[1].startsWith(
        QStringLiteral("CREATE PROCEDURE [sp_GetDDL]\n  @TBL                VARCHAR(255)\n")));
    // The procedure text goes to the runner as one statement, so it must carry no GO batch
    // separator.
    EXPECT_FALSE(runner.statements[1].contains(QStringLiteral("\nGO\n")));
  }
}
} // namespace

namespace {
// An MS SQL connection to a port with nothing listening fails with a message tagged [MSSQL].
// Neither the message nor the activity log holds the password, and nothing is connected.
TEST_F(TDbConnectTest, AnOdbcFailureNamesNoPassword) {
  auto mssql = SqliteRecord(QStringLiteral("unused.db"));
  mssql->driverId = QStringLiteral("MsSql");
  mssql->hostIp = QStringLiteral("127.0.0.1:1");  // nothing listens there
  mssql->database = QStringLiteral("erp");
  mssql->user = QStringLiteral("sa");
  mssql->password = QStringLiteral("Sekr3t-Odbc-Pw");
  try {
    mssql->dbConnect();
    FAIL() << "connecting to a closed port succeeded";
  } catch (const ESqlError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("[MSSQL]"))) << e.Message().toStdString();
    EXPECT_FALSE(e.Message().contains(mssql->password)) << e.Message().toStdString();
  }
  EXPECT_FALSE(ActivityLogText().contains(mssql->password));
  EXPECT_FALSE(dbConnection.Connected());
}

// The SQLite part runs even without MariaDB, because the requirement comes after it. A two-row
// insert reports the id of the last row, "2". On MariaDB a table starting at 40 reports "40" for
// its first row. Both are returned as text.
TEST_F(TDbConnectTest, LastInsertIdPerEngine) {
  QTemporaryDir dir;
  auto lite = SqliteRecord(dir.filePath(QStringLiteral("ids.db")));
  ASSERT_TRUE(lite->dbConnect());
  sql.SetText(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"));
  sql.ExecSQL();
  sql.SetText(QStringLiteral("INSERT INTO t (v) VALUES ('a'), ('b')"));
  sql.ExecSQL();
  EXPECT_EQ(lite->getLastInsertId(), QStringLiteral("2"));

  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  ASSERT_TRUE(fresh.record->dbConnect());
  sql.SetText(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, v TEXT) AUTO_INCREMENT = 40"));
  sql.ExecSQL();
  sql.SetText(QStringLiteral("INSERT INTO t (v) VALUES ('a')"));
  sql.ExecSQL();
  EXPECT_EQ(fresh.record->getLastInsertId(), QStringLiteral("40"));
}
} // namespace
