// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Connection records for tests: the MariaDB test server, a fresh database on it that is
// dropped again, and SQLite files.
#include "catalog/TDb.h"
#include "support/FirebirdTestServer.h"
#include "support/MariaDbTestServer.h"
#include "support/PostgresTestServer.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

std::unique_ptr<TDb> MariaDbRecord(const TMariaDbTestServer& server, const QString& database);
std::unique_ptr<TDb> SqliteRecord(const QString& file);
// A record of the PostgreSQL test server's database "postgres" with `schema` as its schema.
std::unique_ptr<TDb> PostgresRecord(const TPostgresTestServer& server, const QString& schema = QStringLiteral("public"));
// The Firebird test server's database (a server on another port than 3050 is named "host/port").
std::unique_ptr<TDb> FirebirdRecord(const TFirebirdTestServer& server);

// The number of "Log to " notes in the activity log.
int LogToNotes();
// Every entry of the activity log, one a line.
QString ActivityLogText();

// A database with a unique name on the MariaDB test server, created at construction and
// dropped at destruction. `record` points at it.
class TFreshMariaDb {
public:
  explicit TFreshMariaDb(const TMariaDbTestServer& server);
  ~TFreshMariaDb();
  TFreshMariaDb(const TFreshMariaDb&) = delete;
  TFreshMariaDb& operator=(const TFreshMariaDb&) = delete;

  QString name;
  std::unique_ptr<TDb> record;

private:
  std::unique_ptr<TDb> server_;
};

// A schema with a unique name in the PostgreSQL test server's database, created at
// construction and dropped with everything in it at destruction. `record` has it as its
// schema.
class TFreshPostgresSchema {
public:
  explicit TFreshPostgresSchema(const TPostgresTestServer& server);
  ~TFreshPostgresSchema();
  TFreshPostgresSchema(const TFreshPostgresSchema&) = delete;
  TFreshPostgresSchema& operator=(const TFreshPostgresSchema&) = delete;

  QString name;
  std::unique_ptr<TDb> record;

private:
  TPostgresTestServer server_;
};

// A database with a unique name on the PostgreSQL test server, created at construction and
// dropped (its sessions ended) at destruction. `record` points at it, schema "public".
class TFreshPostgresDatabase {
public:
  explicit TFreshPostgresDatabase(const TPostgresTestServer& server);
  ~TFreshPostgresDatabase();
  TFreshPostgresDatabase(const TFreshPostgresDatabase&) = delete;
  TFreshPostgresDatabase& operator=(const TFreshPostgresDatabase&) = delete;

  QString name;
  std::unique_ptr<TDb> record;

private:
  // Runs the statement on the server's database "postgres"; false when it failed.
  bool Admin(const QString& statement);
  TPostgresTestServer server_;
};

// A test that uses the live connection: it starts disconnected with an empty activity log
// and leaves the connection closed.
class TLiveConnectionTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

// Two tests of a fixture member `Case(TDb&)`: SqliteCase on a new SQLite file, and MariaDbCase on
// a fresh database of the MariaDB test server.
#define KESTREL_SQLITE_AND_MARIADB_TEST(Fixture, Case)                                 \
  TEST_F(Fixture, Sqlite##Case) {                                                      \
    QTemporaryDir sqliteDir;                                                           \
    auto sqliteDb = SqliteRecord(sqliteDir.filePath(QStringLiteral("test.db")));        \
    Case(*sqliteDb);                                                                   \
  }                                                                                    \
  TEST_F(Fixture, MariaDb##Case) {                                                     \
    KESTREL_REQUIRE_MARIADB(server);                                                   \
    TFreshMariaDb fresh(server);                                                       \
    Case(*fresh.record);                                                               \
  }

// A test of a fixture member `Case(TDb&)` on a fresh schema of the PostgreSQL test server:
// PostgresCase.
#define KESTREL_POSTGRES_TEST(Fixture, Case)  \
  TEST_F(Fixture, Postgres##Case) {           \
    KESTREL_REQUIRE_POSTGRES(server);         \
    TFreshPostgresSchema fresh(server);       \
    Case(*fresh.record);                      \
  }
