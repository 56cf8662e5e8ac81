// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of opening an SSH connection with libssh, each failing with ESshError naming
// its step: connecting and reading the host key, trusting it, signing in, and opening a
// channel to the database. They block; callers run them away from the window's thread.
#include "foundation/ssh/SshSettings.h"

#include <QString>
#include <libssh/libssh.h>

struct TSshHello {
  ssh_session session = nullptr;  // connected; the caller frees it (ssh_free)
  bool unknownKey = false;        // the known-hosts file does not know this host
  QString fingerprint;            // "SHA256:…" of the host's key
};

// "[host]:port", or "host" on port 22, as the known-hosts file and the messages name it.
QString SshHostLabel(const TSshSettings& ssh);
// Connects and checks the host's key against the known-hosts file: a changed key is refused
// (both fingerprints named) before anything is sent.
TSshHello SshConnect(const TSshSettings& ssh);
// Adds the host's key to the known-hosts file (one line).
void SshTrustHostKey(ssh_session session, const TSshSettings& ssh);
// Signs in with the key file, the agent or the password.
void SshSignIn(ssh_session session, const TSshSettings& ssh);
// A "direct-tcpip" channel to host:port as the SSH host sees them.
ssh_channel SshOpenForward(ssh_session session, const QString& host, int port);
// The question shown for an unknown host key.
QString UnknownHostKeyQuestion(const TSshSettings& ssh, const QString& fingerprint);
