// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchSupport.h"

#include "catalog/TDb.h"
#include "foundation/log/TLog.h"

#include <QCoreApplication>

void EnsureBenchApplication() {
  if (QCoreApplication::instance()) return;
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
  if (s.hostName.isEmpty() || s.port <= 0 || s.userName.isEmpty()) {
    error = QStringLiteral("no MariaDB server configured (KESTREL_TEST_MARIADB_*)");
    return false;
  }
  return true;
}

std::unique_ptr<TDb> SqliteBenchRecord(const QString& name, const QString& file) {
  auto db = std::make_unique<TDb>();
  db->name = name;
  db->driverId = QStringLiteral("SQLite");
  db->database = file;
  // A file database's record needs these filled, whatever they hold.
  db->hostIp = QStringLiteral("bench:1433");
  db->user = QStringLiteral("bench");
  db->password = QStringLiteral("x");
  db->GenerateUniqueId();
  return db;
}
