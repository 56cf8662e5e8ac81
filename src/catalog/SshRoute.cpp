// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/SshRoute.h"

#include "catalog/TDb.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/ssh/SshError.h"
#include "foundation/ssh/SshTunnels.h"

namespace {
// Parameters are "name=value" lines, the name matched ignoring letter case. The value is
// everything after the first '=', so a value holding '=' keeps it. The first match wins; no match
// gives an empty string.
QString ValueOf(const QStringList& params, const QString& name) {
  for (const QString& line : params) {
    if (line.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0) return line.section(QLatin1Char('='), 1);
  }
  return {};
}

// Rewrites every matching line, the name in the spelling given here. A name not present is not
// added.
void SetValue(QStringList& params, const QString& name, const QString& value) {
  for (QString& line : params) {
    if (line.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0) line = name + QLatin1Char('=') + value;
  }
}

// Empty, non-numeric, zero or negative text gives the fallback: " 3307 " gives 3307, "" gives the
// fallback.
int PortOr(const QString& text, int fallback) {
  bool ok = false;
  const int port = text.trimmed().toInt(&ok);
  return ok && port > 0 ? port : fallback;
}
} // namespace

std::optional<TDbEndpoint> TunnelTarget(TEngine engine, const QStringList& params) {
  const QString server = ValueOf(params, QStringLiteral("Server"));
  switch (engine) {
    case TEngine::Sqlite: return std::nullopt;
    case TEngine::MySql: return TDbEndpoint{server, PortOr(ValueOf(params, QStringLiteral("Port")), 3306)};
    case TEngine::MsSql: return TDbEndpoint{server, PortOr(ValueOf(params, QStringLiteral("Port")), 1433)};
    case TEngine::Postgres: return TDbEndpoint{server, PortOr(ValueOf(params, QStringLiteral("Port")), 5432)};
    case TEngine::Firebird:  // "host" or "host/port"
      // "dbhost/3051" gives host "dbhost" and port 3051; "dbhost" alone leaves the port section
      // empty, so 3050.
      return TDbEndpoint{server.section(QLatin1Char('/'), 0, 0), PortOr(server.section(QLatin1Char('/'), 1), 3050)};
  }
  return std::nullopt;
}

QStringList ThroughTunnel(TEngine engine, QStringList params, int localPort) {
  const QString port = QString::number(localPort);
  switch (engine) {
    case TEngine::Sqlite: break;
    case TEngine::MySql:
    case TEngine::MsSql:
    case TEngine::Postgres:
      // Only lines already present change. Firebird has no Port line, so its port goes into the
      // Server value.
      SetValue(params, QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
      SetValue(params, QStringLiteral("Port"), port);
      break;
    case TEngine::Firebird: SetValue(params, QStringLiteral("Server"), QStringLiteral("127.0.0.1/") + port); break;
  }
  return params;
}

std::shared_ptr<TSshTunnel> TunnelFor(const TDb& db, const QStringList& params) {
  // No SSH in use, or an engine without a server, gives null and the caller connects directly.
  if (!db.ssh.Used()) return nullptr;
  const std::optional<TDbEndpoint> target = TunnelTarget(db.Engine(), params);
  if (!target) return nullptr;
  try {
    return AcquireSshTunnel(db.ssh, target->host, target->port);
  } catch (const ESshError& error) {
    // SSH failures come out as ESqlError, so callers catch one error type.
    throw ESqlError(error.Message());
  }
}

TDbRoute RouteOf(const TDb& db) {
  TDbRoute route{db.GetHostName(), db.GetHostPort(), TunnelFor(db, db.ConnectionParams())};
  // The route keeps the tunnel, so the tunnel stays open while the route is held, and host and
  // port point at its local end.
  if (route.tunnel) {
    route.host = QStringLiteral("127.0.0.1");
    route.port = QString::number(route.tunnel->LocalPort());
  }
  return route;
}
