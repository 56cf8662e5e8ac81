// SPDX-License-Identifier: GPL-3.0-or-later
// The AI agents kept in a connection's database, cached on the connection record.
#include "catalog/CatalogRows.h"
#include "catalog/TDb.h"

#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"


TAiAgentList& TDb::GetAgents() {
  if (agents) return *agents;
  agents = std::make_unique<TAiAgentList>();
  if (!CatalogConnected()) throw ESqlError(QStringLiteral("Not connected."));
  ISqlRunner& r = CatalogRunner();
  r.SetText(AiAgentsSql());
  r.Open();
  TAiAgentList loaded;
  for (r.First(); !r.Eof(); r.Next()) {
    auto agent = std::make_unique<TAiAgent>();
    agent->FId = CatalogInt(r, QStringLiteral("id"));
    agent->FName = CatalogText(r, QStringLiteral("name"));
    agent->FDescription = CatalogText(r, QStringLiteral("description"));
    loaded.push_back(std::move(agent));
  }
  r.Close();
  for (auto& agent : loaded) agent->LoadSteps(r);
  *agents = std::move(loaded);
  return *agents;
}

TAiAgent* TDb::GetAgentById(qint64 agentId) {
  for (const auto& agent : GetAgents())
    if (agent->FId == agentId) return agent.get();
  return nullptr;
}

TAiAgent* TDb::GetAgentByName(const QString& name) {
  // The name as written wins over one that differs in letter case only; case is compared
  // without the locale (a Turkish one lowers "I" to a dotless "ı").
  TAiAgentList& list = GetAgents();
  for (const auto& agent : list)
    if (agent->FName == name) return agent.get();
  for (const auto& agent : list)
    if (agent->FName.compare(name, Qt::CaseInsensitive) == 0) return agent.get();
  return nullptr;
}
