// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run-wide settings of SSH tunnels: where known host keys are kept, how long a tunnel
// waits, and who is asked about a host key never seen before. Tests point the known-hosts
// file at a file of their own and shorten the limits.
#include <QString>
#include <functional>

struct TSshOptions {
  // Empty: ~/.ssh/known_hosts.
  QString knownHostsFile;
  int connectTimeoutSeconds = 10;
  int keepAliveSeconds = 30;
  // Asked on the caller's thread when the host's key is not known: true trusts it (it is
  // added to the known-hosts file). Empty: a Yes/No message box.
  std::function<bool(const QString& question)> askUnknownHostKey;
};

TSshOptions& SshOptions();
// The known-hosts file in use.
QString SshKnownHostsFile();
