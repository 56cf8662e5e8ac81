// The AI agents kept in a connection's database, cached on the connection record.
#include "catalog/CatalogRows.h"
#include "catalog/TDb.h"

#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

#include <QLocale>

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
  const QLocale locale;
  const QString wanted = locale.toLower(name);
  for (const auto& agent : GetAgents())
    if (locale.toLower(agent->FName) == wanted) return agent.get();
  return nullptr;
}
