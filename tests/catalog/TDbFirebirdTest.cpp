// SPDX-License-Identifier: GPL-3.0-or-later
// A Firebird record connects for real to the test server (Firebird is served for
// connecting only). A server on another port than 3050 is named "host/port".
#include "DbTestRecords.h"

#include "catalog/TDb.h"
#include "foundation/sql/TSql.h"
#include "support/FirebirdTestServer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {
using TDbFirebirdTest = TLiveConnectionTest;

TEST_F(TDbFirebirdTest, ConnectsAndRunsAQuery) {
  KESTREL_REQUIRE_FIREBIRD(server);
  auto db = FirebirdRecord(server);
  // The params are five lines, with Server joining host and port by a slash. The password appears
  // here in clear, as a driver parameter.
  EXPECT_EQ(db->ConnectionParams().join(QStringLiteral("\r\n")),
            QStringLiteral("DriverID=IB\r\nServer=%1/%2\r\nDatabase=%3\r\nUser_Name=%4\r\nPassword=%5")
                .arg(server.host).arg(server.port).arg(server.database, server.user, server.password));
  ASSERT_TRUE(db->dbConnect());
  EXPECT_EQ(dbConnection.Engine(), TEngine::Firebird);
  // rdb$database has exactly one row, so the query returns one value.
  sql.SetText(QStringLiteral("SELECT 40 + 2 AS answer FROM rdb$database"));
  sql.Open();
  EXPECT_EQ(sql.Fields(0).AsInteger(), 42);
  // A second dbConnect on the same record keeps the connection, so the note count stays at 1.
  ASSERT_TRUE(db->dbConnect());
  EXPECT_EQ(LogToNotes(), 1);
}

// A rejected Firebird login throws a message tagged [Firebird] that does not contain the password,
// and leaves nothing connected.
TEST_F(TDbFirebirdTest, AWrongPasswordIsAnErrorWithoutThePassword) {
  KESTREL_REQUIRE_FIREBIRD(server);
  auto db = FirebirdRecord(server);
  db->password = QStringLiteral("Not-The-Pass-42");
  try {
    db->dbConnect();
    FAIL() << "a wrong password connected";
  } catch (const ESqlError& e) {
    EXPECT_FALSE(e.Message().contains(db->password)) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("[Firebird]"))) << e.Message().toStdString();
  }
  EXPECT_FALSE(dbConnection.Connected());
}

// A second thread calls Cancel after one second while the main thread is blocked in Open. The
// query must end with ESqlCancelled, Cancel must report Sent, and the same connection must still
// answer the next query.
TEST_F(TDbFirebirdTest, CancelStopsALongQueryAndTheConnectionRunsTheNextOne) {
  KESTREL_REQUIRE_FIREBIRD(server);
  auto db = FirebirdRecord(server);
  ASSERT_TRUE(db->dbConnect());
  // Starts at NothingRunning, so a cancel that never ran or found no query is told apart from
  // Sent.
  std::atomic<TCancelOutcome> outcome{TCancelOutcome::NothingRunning};
  std::thread canceller([&outcome] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    outcome = dbConnection.Cancel();
  });
  // Hundreds of millions of rows: minutes unless stopped.
  sql.SetText(QStringLiteral("SELECT count(*) FROM rdb$fields a, rdb$fields b, rdb$fields c, rdb$fields d"));
  EXPECT_THROW(sql.Open(), ESqlCancelled);
  // Joined before outcome is read, so the thread's Cancel has finished.
  canceller.join();
  EXPECT_EQ(outcome.load(), TCancelOutcome::Sent);
  sql.SetText(QStringLiteral("SELECT 40 + 2 AS answer FROM rdb$database"));
  sql.Open();
  EXPECT_EQ(sql.Fields(0).AsInteger(), 42);
}
} // namespace
