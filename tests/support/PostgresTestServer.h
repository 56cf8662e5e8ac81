// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PostgreSQL server that the test command starts on loopback. Its address comes from the
// environment. When the test command ran (KESTREL_TEST_REQUIRE_POSTGRES=1) a missing server
// fails the test; a developer running one test by hand without a server sees it skipped.
#include <QString>
#include <gtest/gtest.h>

struct TPostgresTestServer {
  QString host;
  int port = 0;
  QString user;
  QString password;

  // Reads the server's address; false when none is configured.
  static bool Find(TPostgresTestServer& server);
  static bool Required();
};

// Use at the start of a test body: fails or skips when no server is there.
#define KESTREL_REQUIRE_POSTGRES(server)                                                         \
  TPostgresTestServer server;                                                                    \
  if (!TPostgresTestServer::Find(server)) {                                                      \
    if (TPostgresTestServer::Required()) FAIL() << "the PostgreSQL test server is not running";  \
    GTEST_SKIP() << "no PostgreSQL test server configured (scripts/postgres-test-server.sh)";    \
  }
