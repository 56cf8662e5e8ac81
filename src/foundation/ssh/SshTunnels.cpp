// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ssh/SshTunnels.h"

#include <QMap>

std::shared_ptr<TSshTunnel> AcquireSshTunnel(const TSshSettings& ssh, const QString& targetHost, int targetPort) {
  // Used from the window's thread only; the tunnels themselves end on whichever thread
  // drops the last hold.
  static QMap<QString, std::weak_ptr<TSshTunnel>> open;
  const QString key = ssh.Key() + QLatin1Char('>') + targetHost + QLatin1Char(':') + QString::number(targetPort);
  if (std::shared_ptr<TSshTunnel> tunnel = open.value(key).lock(); tunnel && tunnel->Alive()) return tunnel;
  open.remove(key);
  std::shared_ptr<TSshTunnel> tunnel = TSshTunnel::Open(ssh, targetHost, targetPort);
  open.insert(key, tunnel);
  return tunnel;
}
