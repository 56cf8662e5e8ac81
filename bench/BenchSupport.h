// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the benchmarks: the application object they need, with the activity log off,
// and the test server's MariaDB settings from KESTREL_TEST_MARIADB_*.
#include "BenchRecords.h"
#include "foundation/sql/TDbConnection.h"

#include <memory>

class TDb;

// Creates the QCoreApplication once and stops the activity log (log lines are not what
// the benchmarks measure).
void EnsureBenchApplication();
// The MariaDB test server's settings (no database chosen); false, with `error` set, when
// none is configured.
bool MariaDbBenchSettings(TConnectionSettings& settings, QString& error);
