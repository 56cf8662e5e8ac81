// SPDX-License-Identifier: GPL-3.0-or-later
// The assistant's agent menu on a real SQLite file: its items, the editor of the chosen agent
// and the run that follows a save.
#include "ai/TChatMessage.h"
#include "ai/widgets/TAI.h"
#include "foundation/config/AiSettings.h"

#include "ai/AgentTestDb.h"
#include "ai/widgets/TAgentForm.h"
#include "ai/widgets/TChatVCL.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "platform/Platform.h"
#include "query/widgets/TsqlMemo2.h"
#include "support/CaseName.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// An upper bound for waiting on an agent run, so a hung run fails the test instead of blocking it.
constexpr int kAgentRunWaitMs = 30000;

// A menu item as "text=id", disabled ones as "text (disabled)".
QStringList MenuItems(const QMenu& menu) {
  // Enabled items are listed by iconText and the id in their data; disabled ones by their plain
  // text.
  QStringList items;
  for (const QAction* action : menu.actions())
    items << (action->isEnabled() ? action->iconText() + QLatin1Char('=') + action->data().toString()
                                  : action->text() + QStringLiteral(" (disabled)"));
  return items;
}

class TAIAgentsTest : public TLiveConnectionTest {
protected:
  // The host is set so the assistant counts as set up, and the stored chats directory is removed
  // so tab history starts empty. The fake runner records each question, marking new chats, logs a
  // "done" reply and reports success.
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    SetAiHost(QStringLiteral("https://ai.example.com"));  // a service is set up
    QDir(TAI::Directory()).removeRecursively();
    const TScriptedUi ui = InstallScriptedUi();
    dialogs = ui.dialogs;
    boxes = ui.boxes;
    ASSERT_TRUE(dir.isValid());
    ai = std::make_unique<TAI>();
    // The provider reads db when called, so a database opened later by UseDb is still the one
    // used.
    ai->SetOpenDbProvider([this] { return db.get(); });
    ai->SetQuestionRunner([this](const TAISettings&, const QString& question, bool isNewChat, IAiConversationHost& host,
                                 TAiFlags&) {
      questions << question + (isNewChat ? QStringLiteral(" (new chat)") : QString());
      host.Log(QStringLiteral("AI"), QStringLiteral("done"));
      return TAiQuestionOutcome{true, QString(), QString()};
    });
  }
  // The assistant is released before the platform services are reset and the connection fixture is
  // torn down.
  void TearDown() override {
    ai.reset();
    Platform().reset();
    TLiveConnectionTest::TearDown();
  }
  // Builds the agents database file, and with tables false leaves the agent tables out.
  void UseDb(bool tables = true) { db = AgentTestDb(dir.filePath(QStringLiteral("agents.db")), tables); }
  // Chooses the menu item `text` as the user does: "Skill", then the item; the editor is run by
  // `editor`, which returns its result.
  void Choose(const QString& text, const std::function<void(TAgentForm&)>& editor) {
    // The click builds and pops up the menu; hiding it again lets the chosen action be triggered
    // directly.
    ai->Button1Click();
    ai->AgentPopup()->hide();
    QAction* chosen = nullptr;
    for (QAction* action : ai->AgentPopup()->actions())
      if (action->iconText() == text) chosen = action;
    ASSERT_NE(chosen, nullptr) << text.toStdString();
    // The handler is queued before the trigger and acts only on a TAgentForm: it runs the editor
    // and returns the form's result as the dialog's. The empty queue afterwards proves the editor
    // was opened.
    dialogs->handlers.emplace_back([editor](QObject* dialog) {
      auto* form = qobject_cast<TAgentForm*>(dialog);
      if (!form) return 0;
      editor(*form);
      return form->result();
    });
    chosen->trigger();
    EXPECT_TRUE(dialogs->handlers.empty());
    // Waits for any run that a save started, so the checks that follow see its result.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ai->RequestRunning(); }, kAgentRunWaitMs));
  }
  QStringList ChatRoles() const {
    QStringList roles;
    for (const auto& message : ai->Chat()->Messages()) roles << message->FRole;
    return roles;
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
  std::unique_ptr<TAI> ai;
  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
  QStringList questions;
};

// The rows with ids 9 and 4 join the seeded "Monthly report" (id 1). The menu orders them by name,
// not by id, and shows "&" literally.
TEST_F(TAIAgentsTest, TheMenuListsTheAgentsInOrderWithTheirIds) {
  UseDb();
  RunOrFail(*db, QStringLiteral("INSERT INTO _ai_agent (id, name, description) VALUES (9, 'Cleanup & checks', ''), "
                                "(4, 'Audit', NULL)"));
  EXPECT_TRUE(ai->SkillButton()->isHidden());
  EXPECT_EQ(ai->SkillButton()->text(), QStringLiteral("Skill"));
  ai->Button1Click();
  EXPECT_TRUE(ai->AgentPopup()->isVisible());
  ai->AgentPopup()->hide();
  EXPECT_EQ(MenuItems(*ai->AgentPopup()),
            (QStringList{QStringLiteral("Audit=4"), QStringLiteral("Cleanup & checks=9"), QStringLiteral("Monthly report=1")}));
  // Built afresh on every click.
  ai->BuildAgentMenu();
  // Rebuilding replaces the items instead of adding to them, so there are still three.
  EXPECT_EQ(ai->AgentPopup()->actions().size(), 3);
  EXPECT_TRUE(boxes->shown.isEmpty());
}

// One empty-menu case: whether a database is opened, whether it has the agent tables, and how many
// error boxes follow.
struct TNoAgentsCase {
  const char* name;
  bool database;
  bool tables;
  int errorBoxes;
};

class TAIAgentsEmptyMenu : public TAIAgentsTest, public ::testing::WithParamInterface<TNoAgentsCase> {};

TEST_P(TAIAgentsEmptyMenu, ShowsOneDisabledItem) {
  const TNoAgentsCase& c = GetParam();
  if (c.database) UseDb(c.tables);
  // Clears the rows so the tables exist but hold no agent.
  if (c.database && c.tables) RunOrFail(*db, QStringLiteral("DELETE FROM _ai_agent"));
  ai->BuildAgentMenu();
  EXPECT_EQ(MenuItems(*ai->AgentPopup()), QStringList{QStringLiteral("(no AI agents found) (disabled)")});
  // Only the missing-tables case shows an error, and its text names _ai_agent. With no rows or no
  // connection, the menu is simply empty.
  ASSERT_EQ(boxes->shown.size(), c.errorBoxes);
  if (c.errorBoxes > 0) {
    EXPECT_EQ(boxes->shown[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(boxes->shown[0].text.contains(QStringLiteral("_ai_agent"))) << boxes->shown[0].text.toStdString();
  }
  // The failed load is not repeated on the next click.
  ai->BuildAgentMenu();
  // The second build shows the same single disabled item and no further box.
  EXPECT_EQ(ai->AgentPopup()->actions().size(), 1);
  EXPECT_EQ(boxes->shown.size(), c.errorBoxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TAIAgentsEmptyMenu,
                         ::testing::Values(TNoAgentsCase{"no agent rows", true, true, 0},
                                           TNoAgentsCase{"no agent tables", true, false, 1},
                                           TNoAgentsCase{"no connection selected", false, false, 0}),
                         TCaseName());

// An earlier exchange exists first. Save-and-run then sends "AGENT:" plus the edited name as a new
// chat, and the chat holds only that exchange. History has three entries: the new-chat slot plus
// both chats. Only the name changed in the stored agent; its description and steps are as before.
TEST_F(TAIAgentsTest, OkClearsTheChatAndSendsTheAgentInANewChat) {
  UseDb();
  ai->Question()->setText(QStringLiteral("earlier question"));
  ai->btnSendClick();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !ai->RequestRunning(); }, kAgentRunWaitMs));
  ASSERT_EQ(ChatRoles(), (QStringList{QStringLiteral("user"), QStringLiteral("AI")}));
  Choose(QStringLiteral("Monthly report"), [](TAgentForm& form) {
    form.edName->setText(QStringLiteral("Monthly sales"));
    form.btnSaveAndRun->click();
  });
  EXPECT_EQ(questions, (QStringList{QStringLiteral("earlier question (new chat)"), QStringLiteral("AGENT:Monthly sales (new chat)")}));
  EXPECT_EQ(ai->Chat()->Messages().front()->FBlocks.front()->GetFormattedOutput(), QStringLiteral("AGENT:Monthly sales"));
  EXPECT_EQ(ChatRoles(), (QStringList{QStringLiteral("user"), QStringLiteral("AI")}));
  // The earlier chat keeps its own entry.
  EXPECT_EQ(ai->TabHistory().Count(), 3);
  EXPECT_EQ(StoredAgents(*db), QStringLiteral("1:Monthly sales:Sales by month\n1:1:first|1:2:second"));
}

// Clearing the name makes Save-and-run warn with one box and keep the editor open, and Cancel then
// closes it. Nothing is sent, the chat and question are untouched, and the stored agent is
// unchanged.
TEST_F(TAIAgentsTest, AnEditorLeftWithoutASaveRunsNothing) {
  UseDb();
  ai->Log(QStringLiteral("AI"), QStringLiteral("kept"));
  Choose(QStringLiteral("Monthly report"), [](TAgentForm& form) {
    form.edName->clear();
    form.btnSaveAndRun->click();  // warned, the editor stays
    form.btnCancel->click();
  });
  EXPECT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(ChatRoles(), QStringList{QStringLiteral("AI")});
  EXPECT_EQ(ai->Question()->text(), QString());
  EXPECT_EQ(StoredAgents(*db), QStringLiteral("1:Monthly report:Sales by month\n1:1:first|1:2:second"));
}
}  // namespace
