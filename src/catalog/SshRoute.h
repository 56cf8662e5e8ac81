// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connection's way to its server through an SSH tunnel: where the database is as the SSH
// host sees it, read from the connection parameters, and the parameters pointed at the
// tunnel's local port instead. Each server engine names its host and port its own way.
#include "foundation/sql/Engine.h"
#include "foundation/ssh/SshTunnel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TDb;

struct TDbEndpoint {
  QString host;
  int port = 0;
};

// The database's host and port named by the parameters (the engine's default port when none
// is given); empty for an engine without a server (SQLite).
std::optional<TDbEndpoint> TunnelTarget(TEngine engine, const QStringList& params);
// The parameters with the server at 127.0.0.1:localPort.
QStringList ThroughTunnel(TEngine engine, QStringList params, int localPort);

// Where a program outside (the dump tool) reaches the record's database: its own host and
// port, or the local end of its tunnel, held open while `tunnel` is.
struct TDbRoute {
  QString host;
  QString port;
  std::shared_ptr<TSshTunnel> tunnel;
};
// Throws ESqlError when the tunnel cannot be opened.
TDbRoute RouteOf(const TDb& db);
// The tunnel for the parameters, when the record has one (throws ESqlError); null without.
std::shared_ptr<TSshTunnel> TunnelFor(const TDb& db, const QStringList& params);
