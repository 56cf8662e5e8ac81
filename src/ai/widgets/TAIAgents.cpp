// SPDX-License-Identifier: GPL-3.0-or-later
// The assistant's agent menu: the agents of the selected connection, the editor of the one
// chosen, and its run.
#include "ai/AiAgentSave.h"
#include "ai/widgets/TAI.h"
#include "ai/widgets/TAgentForm.h"
#include "catalog/TDb.h"
#include "foundation/Dialogs.h"
#include "foundation/sql/SqlErrors.h"
#include "query/widgets/TsqlMemo2.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
// The agents of a connection; after a failed load (shown in a box) whatever the cache holds.
const TAiAgentList* LoadAgents(TDb* db) {
  if (!db) return nullptr;
  try {
    return &db->GetAgents();
  } catch (const ESqlError& e) {
    DlgChyba(e.Message());
  }
  return db->agents.get();
}

// A menu shows "&" as the mark of a shortcut key; an agent's name shows as it is.
QString MenuText(const QString& name) {
  QString text = name;
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
}  // namespace

void TAI::Button1Click() {
  BuildAgentMenu();
  FAgentPopup->popup(Button1->mapToGlobal(QPoint(0, Button1->height())));
}

void TAI::BuildAgentMenu() {
  FAgentPopup->clear();
  const TAiAgentList* agents = LoadAgents(openDb_ ? openDb_() : nullptr);
  if (!agents || agents->empty()) {
    FAgentPopup->addAction(QStringLiteral("(no AI agents found)"))->setEnabled(false);
    return;
  }
  for (const auto& agent : *agents) {
    QAction* item = FAgentPopup->addAction(MenuText(agent->FName));
    const qint64 agentId = agent->FId;
    item->setData(agentId);
    connect(item, &QAction::triggered, this, [this, agentId] { AgentMenuItemClick(agentId); });
  }
}

void TAI::AgentMenuItemClick(qint64 agentId) {
  // Like the hand-offs, nothing happens while a question runs: the run clears the chat.
  if (FRequestRunning || flags_.closing) return;
  TDb* db = openDb_ ? openDb_() : nullptr;
  if (!db) return;
  TAiAgent* agent = nullptr;
  try {
    agent = db->GetAgentById(agentId);
  } catch (const ESqlError& e) {
    DlgChyba(e.Message());
  }
  if (!agent) return;
  TAgentForm editor([db](const TAiAgent& edited) { SaveAiAgent(*db, edited); }, Panel2_->window());
  editor.LoadAgent(*agent);
  if (editor.Execute() != QDialog::Accepted) return;
  ClearChatSafe();
  // btnSendClick gives an agent's run a chat of its own.
  mmQuestion->setText(QStringLiteral("AGENT:") + agent->FName);
  btnSendClick();
}
