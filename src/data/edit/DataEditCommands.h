// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The handler of the data grid's editing commands (keys and context menu) and its
// installation at start-up.
#include "data/DataCommands.h"

class TData;

// Carries out one command on the controller. A failing statement has been logged and shown
// by the statement runner; the command then counts as handled. False for a controller
// without a grid.
bool HandleDataCommand(TData& data, TDataCommand command);
// Makes HandleDataCommand the handler RunDataCommand calls.
void InstallDataEditCommands();
