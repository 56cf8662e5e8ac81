// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MariaDbTestServer.h"

// Fills `server` from the KESTREL_TEST_MARIADB_* variables; found only when host, a positive port
// and user are set, and the password may be empty.
bool TMariaDbTestServer::Find(TMariaDbTestServer& server) {
  server.host = qEnvironmentVariable("KESTREL_TEST_MARIADB_HOST");
  server.port = qEnvironmentVariableIntValue("KESTREL_TEST_MARIADB_PORT");
  server.user = qEnvironmentVariable("KESTREL_TEST_MARIADB_USER");
  server.password = qEnvironmentVariable("KESTREL_TEST_MARIADB_PASSWORD");
  return !server.host.isEmpty() && server.port > 0 && !server.user.isEmpty();
}

// Only the exact value "1" makes the server required.
bool TMariaDbTestServer::Required() {
  return qEnvironmentVariable("KESTREL_TEST_REQUIRE_MARIADB") == QLatin1String("1");
}
