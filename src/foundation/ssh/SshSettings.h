// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a connection reaches its database through an SSH host: the host, its port, the user
// and the way of signing in. The secret (a key's passphrase or the password) is kept in
// memory only; the secret store holds it between runs.
#include <QString>
#include <optional>

enum class TSshAuth { KeyFile, Agent, Password };

struct TSshSettings {
  QString host;  // empty: no tunnel
  int port = 22;
  QString user;
  TSshAuth auth = TSshAuth::KeyFile;
  QString keyFile;  // KeyFile only
  QString secret;   // the key's passphrase (may be empty) or the password

  bool Used() const { return !host.trimmed().isEmpty(); }
  // What tells two tunnels apart (the secret included, never shown).
  QString Key() const;
};

// The stored form of a way of signing in: "key", "agent", "password".
QString SshAuthText(TSshAuth auth);
std::optional<TSshAuth> ParseSshAuth(const QString& text);
