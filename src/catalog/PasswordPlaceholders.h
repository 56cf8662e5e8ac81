// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Engines that take no password (SQLite files, MS SQL with operating-system
// authentication) still need a non-empty password for a record to count as Prepared. Such
// a record carries a fixed placeholder in memory only: it is never sent (the parameter
// list of these engines has no password) and never stored (saveToConf leaves it out;
// loadFromConf puts it back).
#include <QString>

class TDb;

// True for the engines whose connection takes no password.
bool TakesNoPassword(const TDb& db);
// The placeholder of such a record: eight characters for OS authentication, one for
// SQLite; empty for the other engines.
QString PasswordPlaceholder(const TDb& db);
// Gives a record that takes no password its placeholder (any other text is dropped).
void FillPasswordPlaceholder(TDb& db);
