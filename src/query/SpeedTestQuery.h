// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of "RUN n x" in a query tab that need no window: the repeat count of the chosen
// entry and the statement the speed test runs, with the engine's query cache bypassed.
#include "foundation/sql/Engine.h"

#include <QString>

// The number after "RUN " in an entry such as "RUN 100x"; 0 when there is none (the tab
// then shows "Internal error n. 1851").
int RunRepeatCount(const QString& entry);

// The statement the speed test repeats. A text that, upper-cased, starts with "SELECT ":
// on MySQL without "SQL_NO_CACHE" its first seven characters become "SELECT SQL_NO_CACHE ";
// on MS SQL without " (RECOMPILE)" the hint " OPTION (RECOMPILE)" is added at the end -
// after trailing blanks and ";" are dropped, and on a line of its own when the last line
// ends in a line comment, so the hint is never swallowed by a comment or left after the
// statement's end. Any other text stays as it is.
QString SpeedTestSql(const QString& text, TEngine engine);
