// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SQLite: what its ALTER TABLE cannot do is done by rebuilding the table (SqliteRebuild.h).
// The whole script is confirmed in the run dialog before it runs.
#include <QString>

class TDb;
struct TSqliteTableChange;

// True when the rebuild ran and was committed. A table that cannot be rebuilt gets a
// message; a failed run has been shown once already (RunSqliteRebuild).
bool ConfirmSqliteRebuild(TDb& db, const QString& table, const TSqliteTableChange& change, const QString& title);
