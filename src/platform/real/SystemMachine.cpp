// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real/SystemMachine.h"

#include <QFile>
#include <QProcessEnvironment>

// Returns the trimmed contents of /etc/machine-id, or an empty string when the file cannot be
// opened.
QString TSystemMachine::machineId() {
  QFile file(QStringLiteral("/etc/machine-id"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll()).trimmed();
}

// Takes USER, and falls back to LOGNAME when USER is unset or empty.
QString TSystemMachine::userName() {
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString user = env.value(QStringLiteral("USER"));
  return user.isEmpty() ? env.value(QStringLiteral("LOGNAME")) : user;
}
