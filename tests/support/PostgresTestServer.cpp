// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PostgresTestServer.h"

// Fills `server` from the KESTREL_TEST_PG_* variables; found only when host, a positive port and
// user are set, and the password may be empty.
bool TPostgresTestServer::Find(TPostgresTestServer& server) {
  server.host = qEnvironmentVariable("KESTREL_TEST_PG_HOST");
  server.port = qEnvironmentVariableIntValue("KESTREL_TEST_PG_PORT");
  server.user = qEnvironmentVariable("KESTREL_TEST_PG_USER");
  server.password = qEnvironmentVariable("KESTREL_TEST_PG_PASSWORD");
  return !server.host.isEmpty() && server.port > 0 && !server.user.isEmpty();
}

// Only the exact value "1" makes the server required.
bool TPostgresTestServer::Required() {
  return qEnvironmentVariable("KESTREL_TEST_REQUIRE_POSTGRES") == QLatin1String("1");
}
