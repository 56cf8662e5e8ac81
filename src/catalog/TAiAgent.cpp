// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TAiAgent.h"

#include "catalog/CatalogRows.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlTransaction.h"

#include <QStringList>

QString AiAgentsSql() { return QStringLiteral("SELECT id, name, description  FROM _ai_agent ORDER BY name"); }

QString AiAgentStepsSql() {
  return QStringLiteral(
      "SELECT id, _aiagent_id, step_number, prompt FROM _ai_agent_step WHERE _aiagent_id = :aiagent_id ORDER BY "
      "step_number");
}

// FId is bound as the one parameter, so it must be set first; rows come ordered by step number.
void TAiAgent::LoadSteps(ISqlRunner& runner) {
  runner.SetText(AiAgentStepsSql());
  runner.ParamByName(QStringLiteral("aiagent_id")).SetAsInteger(FId);
  runner.Open();
  for (runner.First(); !runner.Eof(); runner.Next()) {
    TAiAgentStep step;
    step.FId = CatalogInt(runner, QStringLiteral("id"));
    step.FAiAgentId = CatalogInt(runner, QStringLiteral("_aiagent_id"));
    // The stored step number is narrowed to int.
    step.FStepNumber = static_cast<int>(CatalogInt(runner, QStringLiteral("step_number")));
    step.FPrompt = CatalogText(runner, QStringLiteral("prompt"));
    FSteps.push_back(step);
  }
  runner.Close();
}

void TAiAgent::Save(ISqlRunner& runner) const {
  // Checked before the transaction, so nothing is sent for an agent without an id.
  if (FId <= 0) throw ESqlError(QStringLiteral("Cannot save an AI agent without an id."));
  RunInTransaction(runner, [this, &runner] {
    runner.SetText(QStringLiteral("UPDATE _ai_agent SET name = :name, description = :description  WHERE id = :id"));
    runner.ParamByName(QStringLiteral("name")).SetAsWideString(FName);
    runner.ParamByName(QStringLiteral("description")).SetAsWideString(FDescription);
    runner.ParamByName(QStringLiteral("id")).SetAsInteger(FId);
    runner.ExecSQL();

    // Ids of steps already stored. With stored steps 4 and 7 and one new step, the DELETE gets
    // "AND id NOT IN (4,7)", then 4 and 7 are updated and the new one inserted. The ids are
    // numbers from QString::number, which is why they go into the text directly.
    QStringList kept;
    for (const TAiAgentStep& step : FSteps)
      if (step.FId > 0) kept << QString::number(step.FId);
    QString remove = QStringLiteral("DELETE FROM _ai_agent_step WHERE _aiagent_id = :aiagent_id");
    // With no stored step kept, every step row of the agent is deleted.
    if (!kept.isEmpty()) remove += QStringLiteral(" AND id NOT IN (") + kept.join(QLatin1Char(',')) + QLatin1Char(')');
    runner.SetText(remove);
    runner.ParamByName(QStringLiteral("aiagent_id")).SetAsInteger(FId);
    runner.ExecSQL();

    // Runs after the DELETE, so newly inserted rows, whose ids are not in `kept`, are not removed
    // by it.
    for (const TAiAgentStep& step : FSteps) {
      if (step.FId <= 0) {
        runner.SetText(QStringLiteral("INSERT INTO _ai_agent_step (_aiagent_id, step_number, prompt) VALUES "
                                      "(:aiagent_id, :step_number, :prompt)"));
      } else {
        runner.SetText(QStringLiteral("UPDATE _ai_agent_step SET step_number = :step_number, prompt = :prompt WHERE id "
                                      "= :id AND _aiagent_id = :aiagent_id"));
        // Only the UPDATE has an :id parameter; an insert gets its id from the database.
        runner.ParamByName(QStringLiteral("id")).SetAsInteger(step.FId);
      }
      runner.ParamByName(QStringLiteral("aiagent_id")).SetAsInteger(FId);
      runner.ParamByName(QStringLiteral("step_number")).SetAsInteger(step.FStepNumber);
      runner.ParamByName(QStringLiteral("prompt")).SetAsWideString(step.FPrompt);
      runner.ExecSQL();
    }
  });
}
