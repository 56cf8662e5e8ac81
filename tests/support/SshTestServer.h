// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SSH server that the test command starts on loopback (scripts/ssh-test-server.sh), read
// from the environment or from a server folder's env file. When the test command ran
// (KESTREL_TEST_REQUIRE_SSH=1) a missing server fails the test; by hand it is skipped.
#include "foundation/ssh/SshSettings.h"

#include <QString>
#include <gtest/gtest.h>

struct TSshTestServer {
  QString host;
  int port = 0;
  QString user;
  QString password;            // empty when the server cannot check passwords (not run as root)
  QString key;                 // a key the server accepts, without passphrase
  QString passphraseKey;       // one with a passphrase
  QString passphrase;
  QString strangerKey;         // a key it does not accept
  QString hostKey;             // its host key's public half (a .pub file)
  QString otherHostKey;        // another host key, for a "changed" key
  QString dir;

  static bool Find(TSshTestServer& server);
  // Reads DIR/env of a server started by the script.
  static bool FromEnvFile(const QString& file, TSshTestServer& server);
  static bool Required();

  // Settings that sign in with `key` (no passphrase).
  TSshSettings KeySettings() const;
  // The known-hosts line that trusts this server with the key in `publicKeyFile`.
  QString KnownHostsLine(const QString& publicKeyFile) const;
  // Writes the known-hosts file in use with that one line.
  void Trust(const QString& publicKeyFile) const;
};

#define KESTREL_REQUIRE_SSH(server)                                                   \
  TSshTestServer server;                                                              \
  if (!TSshTestServer::Find(server)) {                                                \
    if (TSshTestServer::Required()) FAIL() << "the SSH test server is not running";   \
    GTEST_SKIP() << "no SSH test server configured";                                  \
  }
