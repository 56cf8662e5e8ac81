// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiAgentSave.h"

#include "catalog/TDb.h"
#include "foundation/sql/SqlErrors.h"

void SaveAiAgent(TDb& db, const TAiAgent& agent) {
  // A record whose catalog is not connected throws "Not connected." before the agent's Save runs.
  if (!db.CatalogConnected()) throw ESqlError(QStringLiteral("Not connected."));
  agent.Save(db.CatalogRunner());
}
