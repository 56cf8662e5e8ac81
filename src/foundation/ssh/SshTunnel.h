// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tunnel through an SSH host to a database: a listener on 127.0.0.1 at a free port, each
// connection accepted there forwarded over a "direct-tcpip" channel to the database's host
// and port as the SSH host sees them. The forwarding runs on a thread of its own and sends
// keep-alives; when the SSH connection drops, every forwarded connection is closed at once
// (its statement fails instead of waiting) and the tunnel is no longer Alive. Destroying
// the tunnel ends the thread and closes everything.
#include "foundation/ssh/SshSettings.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct ssh_session_struct;
struct ssh_channel_struct;

class TSshTunnel {
public:
  // Connects, checks the host key (an unknown one is asked about on the calling thread),
  // signs in and opens a first channel to the database, so that each failure names its step;
  // then starts forwarding. Throws ESshError. The window keeps drawing while it waits.
  static std::shared_ptr<TSshTunnel> Open(const TSshSettings& ssh, const QString& targetHost, int targetPort);
  ~TSshTunnel();
  TSshTunnel(const TSshTunnel&) = delete;
  TSshTunnel& operator=(const TSshTunnel&) = delete;

  int LocalPort() const { return localPort_; }
  bool Alive() const { return alive_.load(); }
  // Why the SSH connection or the last forwarded connection failed; empty when none did.
  QString LastError() const;
  QString TargetHost() const { return targetHost_; }
  int TargetPort() const { return targetPort_; }

private:
  TSshTunnel() = default;
  void Loop();
  void SetLastError(const QString& text);

  ssh_session_struct* session_ = nullptr;
  ssh_channel_struct* firstChannel_ = nullptr;  // opened by Open, given to the first connection
  QString targetHost_;
  int targetPort_ = 0;
  int listener_ = -1;
  int wake_ = -1;  // eventfd that ends the loop
  int localPort_ = 0;
  std::atomic<bool> alive_{true};
  mutable std::mutex errorMutex_;
  QString lastError_;
  std::thread thread_;
};
