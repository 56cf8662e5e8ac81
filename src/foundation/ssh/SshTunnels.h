// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open tunnels, shared by everything that reaches the same database through the same
// SSH host (the live connection, the cancel's second connection, the dump tool). A tunnel
// lives as long as someone holds it; the next use after it dropped opens a new one.
#include "foundation/ssh/SshTunnel.h"

#include <memory>

// The alive tunnel to targetHost:targetPort through `ssh`, or a newly opened one (throws
// ESshError).
std::shared_ptr<TSshTunnel> AcquireSshTunnel(const TSshSettings& ssh, const QString& targetHost, int targetPort);
