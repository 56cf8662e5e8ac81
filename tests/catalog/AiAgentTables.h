// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The AI agent tables of the tests' databases, made as a user would make them.
class TDb;

// Both tables as the user would make them; a prompt over 200 characters is refused (a
// too-short column on strict MariaDB, a trigger on SQLite).
void CreateAgentTables(TDb& db);
