// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ssh/SshOptions.h"

#include <QDir>

// A function-local static, so the whole run shares one set of options, built on first use.
TSshOptions& SshOptions() {
  static TSshOptions options;
  return options;
}

QString SshKnownHostsFile() {
  const QString& file = SshOptions().knownHostsFile;
  return file.isEmpty() ? QDir::home().filePath(QStringLiteral(".ssh/known_hosts")) : file;
}
