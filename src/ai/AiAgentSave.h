// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving an edited AI agent into its connection's database.
class TAiAgent;
class TDb;

// Connects the record and saves the agent through its catalog runner; a failure (also a
// connection that cannot be made) throws ESqlError.
void SaveAiAgent(TDb& db, const TAiAgent& agent);
