// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two run-wide stores: `conf` (the main configuration file, with the connection list
// and window settings) and `ParameterConf` (the query-parameter file). Each is created and
// loaded on first use; the main file is private (owner read/write only) because it may
// hold passwords when no secret store is reachable. When the application-data folder
// changes (tests point KESTREL_HOME at a fresh folder) both are bound anew.
#include "foundation/config/TConf.h"

TConf& conf();
TMConf& ParameterConf();

// The main configuration file: "kestrel.ini" beside the program when such a file exists
// (portable use), otherwise in the application-data folder.
QString MainConfFileName();
// The same rule for a given program folder.
QString MainConfFileIn(const QString& programDir);
// The query-parameter file, always in the application-data folder.
QString ParameterConfFileName();

// Creates the application-data folder when missing and loads both stores. False (after
// the error box) when a file could not be created or read.
bool OpenConfStores();
