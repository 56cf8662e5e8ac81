// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editing commands the data grid's keys and context menu reach. The grid side only names
// the command; the editing side installs one handler at start-up that carries them out.
#include <functional>

class TData;

enum class TDataCommand { Edit, SetNull, Copy, OpenWww, GoToColumn, DeleteRow, DeleteRows, Insert, InsertAsCopy, SelectAll, Paste, Fill };

using TDataCommandHandler = std::function<bool(TData&, TDataCommand)>;

// Installs the handler (an empty function removes it).
void SetDataCommandHandler(const TDataCommandHandler& handler);
// Runs the command on the controller; false when no handler is installed or it declined.
bool RunDataCommand(TData& data, TDataCommand command);
