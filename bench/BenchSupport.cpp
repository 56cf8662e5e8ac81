// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchSupport.h"

#include "catalog/TDb.h"
#include "foundation/log/TLog.h"

#include <QCoreApplication>

void EnsureBenchApplication() {
  if (QCoreApplication::instance()) return;
  // Static, since QCoreApplication keeps references to argc and argv for as long as it lives; the
  // object itself is never deleted and stays until the process ends.
  static int argc = 1;
  static char name[] = "kestrel_bench";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
  Log().Stop();
}

bool MariaDbBenchSettings(TConnectionSettings& s, QString& error) {
  s.qtDriver = QStringLiteral("QMARIADB");
  s.hostName = qEnvironmentVariable("KESTREL_TEST_MARIADB_HOST");
  s.port = qEnvironmentVariableIntValue("KESTREL_TEST_MARIADB_PORT");
  s.userName = qEnvironmentVariable("KESTREL_TEST_MARIADB_USER");
  s.password = qEnvironmentVariable("KESTREL_TEST_MARIADB_PASSWORD");
  // qEnvironmentVariableIntValue gives 0 for an unset or non-numeric port, so port <= 0 covers
  // both; an empty password is accepted.
  if (s.hostName.isEmpty() || s.port <= 0 || s.userName.isEmpty()) {
    error = QStringLiteral("no MariaDB server configured (KESTREL_TEST_MARIADB_*)");
    return false;
  }
  return true;
}

