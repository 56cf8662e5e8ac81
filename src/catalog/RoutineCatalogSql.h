// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements that list a database's stored routines and triggers, per engine (SQLite and Firebird have none). Each
// answers with the fields type, name, definition and table_name.
#include <QString>

QString MsSqlRoutinesSql();
// Routines and triggers of the open database only.
QString MySqlRoutinesSql();
