// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FirebirdTestServer.h"

// Fills `server` from the KESTREL_TEST_FIREBIRD_* variables and reports it found only when host, a
// positive port, user and database are all set; the password may be empty.
bool TFirebirdTestServer::Find(TFirebirdTestServer& server) {
  server.host = qEnvironmentVariable("KESTREL_TEST_FIREBIRD_HOST");
  server.port = qEnvironmentVariableIntValue("KESTREL_TEST_FIREBIRD_PORT");
  server.user = qEnvironmentVariable("KESTREL_TEST_FIREBIRD_USER");
  server.password = qEnvironmentVariable("KESTREL_TEST_FIREBIRD_PASSWORD");
  server.database = qEnvironmentVariable("KESTREL_TEST_FIREBIRD_DATABASE");
  return !server.host.isEmpty() && server.port > 0 && !server.user.isEmpty() && !server.database.isEmpty();
}

// Only the exact value "1" makes the server required.
bool TFirebirdTestServer::Required() {
  return qEnvironmentVariable("KESTREL_TEST_REQUIRE_FIREBIRD") == QLatin1String("1");
}
