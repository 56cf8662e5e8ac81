// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Firebird server that scripts/firebird-test-server.sh starts on loopback, with a fresh
// database file. Its address comes from the environment. With KESTREL_TEST_REQUIRE_FIREBIRD=1
// a missing server fails the test; otherwise the test is skipped.
#include <QString>
#include <gtest/gtest.h>

struct TFirebirdTestServer {
  QString host;
  int port = 0;
  QString user;
  QString password;
  QString database;

  static bool Find(TFirebirdTestServer& server);
  static bool Required();
};

#define KESTREL_REQUIRE_FIREBIRD(server)                                                      \
  TFirebirdTestServer server;                                                                 \
  if (!TFirebirdTestServer::Find(server)) {                                                   \
    if (TFirebirdTestServer::Required()) FAIL() << "the Firebird test server is not running"; \
    GTEST_SKIP() << "no Firebird test server configured";                                     \
  }
