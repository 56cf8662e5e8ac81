// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse cursor shown while statements run. The runner only says which cursor it wants;
// the window layer registers a hook that shows it.
#include <functional>

enum class TSqlCursor { Default, HourGlass, SqlWait };

TSqlCursor CurrentSqlCursor();
void SetSqlCursor(TSqlCursor cursor);
// Registered by the window layer at start; called on every change.
void SetSqlCursorHook(std::function<void(TSqlCursor)> hook);
