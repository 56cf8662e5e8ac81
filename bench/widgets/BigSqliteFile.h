// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A SQLite file of two 1,000,000-row, 12-column tables, "big" and "big2", made once per
// benchmark run in a temporary folder (KESTREL_BENCH_BIG_DB names one to use instead), and
// what the first-rows benchmarks measure beside it.
#include "BenchMedian.h"

#include <QString>

QString BigSqliteFile();
// Opens `file` read-only, runs `sql` and reads every cell as text: the milliseconds it took.
double PageBareMs(const QString& file, const char* sql);
