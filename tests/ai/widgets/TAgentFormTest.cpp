// SPDX-License-Identifier: GPL-3.0-or-later
// The agent editor on a real SQLite file: adding and deleting steps, saving, cancelling, an
// empty name and a save the database refuses.
#include "ai/widgets/TAgentForm.h"

#include "ai/AgentTestDb.h"
#include "ai/AiAgentGrid.h"
#include "ai/AiAgentSave.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "foundation/grid/widgets/TStringGridModel.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "support/CaseName.h"
#include "support/DialogSeams.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kStoredAtStart = QStringLiteral("1:Monthly report:Sales by month\n1:1:first|1:2:second");

// An agent as one text: "id:name:description" and its steps "id/agent/step/prompt".
QString AgentText(const TAiAgent& agent) {
  // The two-string arg() fills %2 and %3 in one pass, so a name that itself contains "%3" is not
  // substituted a second time.
  QString text = QStringLiteral("%1:%2:%3").arg(agent.FId).arg(agent.FName, agent.FDescription);
  // Each step adds a leading space, so an agent with no steps ends right after its description.
  for (const TAiAgentStep& step : agent.FSteps)
    text += QStringLiteral(" %1/%2/%3/%4").arg(step.FId).arg(step.FAiAgentId).arg(step.FStepNumber).arg(step.FPrompt);
  return text;
}

// Every row below the header row 0, with cells joined by '|'; for example, "1|1|1|first" is ID,
// agent ID, step and prompt.
QStringList GridRows(const TStringGrid& grid) {
  QStringList rows;
  for (int row = 1; row < grid.RowCount(); ++row) rows << grid.Row(row).join(QLatin1Char('|'));
  return rows;
}

// Each test gets its own SQLite file in a temporary directory. The fixture loads the test agent
// from it and builds a form whose save callback writes through SaveAiAgent into that same
// database.
class TAgentFormTest : public TDialogSeamsTest {
protected:
  void SetUp() override {
    TDialogSeamsTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = AgentTestDb(dir.filePath(QStringLiteral("agents.db")));
    // The pointer comes from the database. The tests read *agent after a save to see whether the
    // in-memory agent took the edits.
    agent = db->GetAgentById(kTestAgentId);
    ASSERT_NE(agent, nullptr);
    // A snapshot taken before any edit, so Cancel and failed-save tests can compare the agent
    // against it.
    atStart = AgentText(*agent);
    form = std::make_unique<TAgentForm>([this](const TAiAgent& edited) { SaveAiAgent(*db, edited); });
    form->LoadAgent(*agent);
  }
  void TearDown() override {
    // The form goes first so it is gone before the platform seams and the connection are reset.
    form.reset();
    Platform().reset();
    TLiveConnectionTest::TearDown();
  }
  // Runs the editor with `handler` as the user.
  int Run(const std::function<void(TAgentForm&)>& handler) {
    // The dialog seam calls this once the modal form is up. It returns form->result(), so Execute
    // reports whatever the clicked buttons decided.
    dialogs->handlers.emplace_back([this, handler](QObject*) {
      handler(*form);
      return form->result();
    });
    return form->Execute();
  }
  // Writes straight into the grid model without opening a cell editor.
  void TypePrompt(int row, const QString& prompt) { form->Steps().SetCell(kStepPromptCol, row, prompt); }
  void DeleteRow(int row) {
    // The current row is what the delete button acts on, so it is set before the click.
    form->Steps().SetCurrent(kStepPromptCol, row);
    form->btnDeleteStep->click();
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
  TAiAgent* agent = nullptr;
  QString atStart;
  std::unique_ptr<TAgentForm> form;
};

TEST_F(TAgentFormTest, ShowsTheAgent) {
  // A form that has not loaded an agent shows the bare title. After LoadAgent, the title adds the
  // agent's name.
  EXPECT_EQ(TAgentForm([](const TAiAgent&) {}).windowTitle(), QStringLiteral("AI Agent"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("AI Agent - Monthly report"));
  EXPECT_EQ(form->edName->text(), QStringLiteral("Monthly report"));
  EXPECT_EQ(form->edId->text(), QStringLiteral("1"));
  EXPECT_TRUE(form->edId->isReadOnly());
  EXPECT_EQ(form->memDescription->toPlainText(), QStringLiteral("Sales by month"));
  const TStringGrid& grid = *form->grdSteps->Grid();
  EXPECT_EQ(&grid, &form->Steps());
  EXPECT_TRUE(form->grdSteps->Editable());
  EXPECT_EQ(grid.Row(0), (QStringList{QStringLiteral("ID"), QStringLiteral("Agent ID"), QStringLiteral("Step"), QStringLiteral("Prompt")}));
  EXPECT_EQ((QList<int>{grid.ColWidth(0), grid.ColWidth(1), grid.ColWidth(2), grid.ColWidth(3)}), (QList<int>{55, 65, 55, 590}));
  EXPECT_EQ(GridRows(grid), (QStringList{QStringLiteral("1|1|1|first"), QStringLiteral("2|1|2|second")}));
  EXPECT_TRUE(form->btnSave->isDefault());
}

TEST_F(TAgentFormTest, AddAndDeleteRenumberAndSaveReplacesTheAgent) {
  // Adding a step makes row 3 current, on the prompt column. Deleting row 1 then renumbers the
  // steps: "second" keeps its ID 2 but becomes step 1, and the new step has ID 0 and becomes step
  // 2.
  const int result = Run([this](TAgentForm& f) {
    f.btnAddStep->click();
    EXPECT_EQ(f.Steps().CurrentRow(), 3);
    EXPECT_EQ(f.Steps().Col(), kStepPromptCol);
    TypePrompt(3, QStringLiteral("third"));
    DeleteRow(1);
    EXPECT_EQ(GridRows(f.Steps()), (QStringList{QStringLiteral("2|1|1|second"), QStringLiteral("0|1|2|third")}));
    f.edName->setText(QStringLiteral("  Quarterly report "));
    f.memDescription->setPlainText(QStringLiteral("By quarter "));
    f.btnSave->click();
  });
  // The name is saved trimmed, but the description keeps its trailing blank. The in-memory new
  // step still shows ID 0 after the save.
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(boxes->shown.isEmpty());
  EXPECT_EQ(StoredAgents(*db), QStringLiteral("1:Quarterly report:By quarter \n1:1:second|1:2:third"));
  EXPECT_EQ(AgentText(*agent), QStringLiteral("1:Quarterly report:By quarter  2/1/1/second 0/1/2/third"));
}

TEST_F(TAgentFormTest, DeletingTheOnlyStepLeavesAnEmptyRowAndSavesNoSteps) {
  const int result = Run([this](TAgentForm& f) {
    // Deleting the last remaining row leaves one empty row ("|||", four empty cells) rather than
    // none. A row with nothing in it is saved as no step.
    DeleteRow(2);
    DeleteRow(1);
    EXPECT_EQ(GridRows(f.Steps()), QStringList{QStringLiteral("|||")});
    f.btnSaveAndRun->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(StoredAgents(*db), QStringLiteral("1:Monthly report:Sales by month\n"));
  EXPECT_TRUE(agent->FSteps.empty());
}

TEST_F(TAgentFormTest, CancelChangesNothing) {
  // The edits touch the name and both add and delete a step, so the test covers every kind of
  // change Cancel must discard.
  const int result = Run([this](TAgentForm& f) {
    f.edName->setText(QStringLiteral("Other"));
    f.btnAddStep->click();
    TypePrompt(3, QStringLiteral("third"));
    DeleteRow(1);
    f.btnCancel->click();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(AgentText(*agent), atStart);
  EXPECT_EQ(StoredAgents(*db), kStoredAtStart);
}

TEST_F(TAgentFormTest, APromptStillBeingTypedIsSaved) {
  const int result = Run([this](TAgentForm& f) {
    // The form is shown so the grid can open a real cell editor.
    f.show();
    const QModelIndex cell = f.grdSteps->Model()->IndexOf(kStepPromptCol, 2);
    f.grdSteps->setCurrentIndex(cell);
    f.grdSteps->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(f.grdSteps->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed, not yet committed"));
    f.btnSave->click();  // as Enter reaches the default button before the cell takes the text
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(StoredAgents(*db), QStringLiteral("1:Monthly report:Sales by month\n1:1:first|1:2:typed, not yet committed"));
}

// One empty-name case: the label for the case, the text typed into the name field (empty or only
// blanks), and whether Save and Run is clicked instead of Save.
struct TEmptyNameCase {
  const char* name;
  QString typed;
  bool andRun;
};

class TAgentFormEmptyName : public TAgentFormTest, public ::testing::WithParamInterface<TEmptyNameCase> {};

TEST_P(TAgentFormEmptyName, WarnsAndStaysOpenWithoutSaving) {
  const TEmptyNameCase& c = GetParam();
  bool stayedOpen = false;
  // The prompt is changed too, so the test can show that nothing is written when the name check
  // fails.
  const int result = Run([&](TAgentForm& f) {
    f.show();
    f.edName->setText(c.typed);
    TypePrompt(2, QStringLiteral("changed"));
    (c.andRun ? f.btnSaveAndRun : f.btnSave)->click();
    // Taken before Cancel is clicked, because after that the result is Rejected anyway.
    stayedOpen = f.result() != QDialog::Accepted && f.isVisible();
    EXPECT_EQ(f.focusWidget(), f.edName);
    f.btnCancel->click();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("Agent name cannot be empty."));
  EXPECT_EQ(boxes->shown[0].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(AgentText(*agent), atStart);
  EXPECT_EQ(StoredAgents(*db), kStoredAtStart);
}

INSTANTIATE_TEST_SUITE_P(Cases, TAgentFormEmptyName,
                         ::testing::Values(TEmptyNameCase{"save with nothing typed", QString(), false},
                                           TEmptyNameCase{"save and run with blanks", QStringLiteral(" \t "), true}),
                         TCaseName());

TEST_F(TAgentFormTest, ARefusedSaveKeepsTheDialogTheRowsAndTheAgent) {
  // A trigger that aborts every insert into the step table. Saving steps therefore fails after the
  // agent row and any step deletes have run.
  RunOrFail(*db, QStringLiteral("CREATE TRIGGER refuse_steps BEFORE INSERT ON _ai_agent_step BEGIN SELECT RAISE(ABORT, "
                                "'refused'); END"));
  QString storedAfterFailure;
  QString agentAfterFailure;
  bool stayedOpen = false;
  const int result = Run([&](TAgentForm& f) {
    f.edName->setText(QStringLiteral("Renamed"));
    DeleteRow(1);  // the stored step 1 would be deleted before the insert fails
    f.btnAddStep->click();
    TypePrompt(2, QStringLiteral("new step"));
    f.btnSave->click();
    // The state is captured between the two saves. The database and the agent must both still
    // equal their starting state, so the refused save left nothing half-written.
    stayedOpen = f.result() != QDialog::Accepted;
    storedAfterFailure = StoredAgents(*db);
    agentAfterFailure = AgentText(*agent);
    // The user's edits are still there; once the database takes them, the save goes through.
    RunOrFail(*db, QStringLiteral("DROP TRIGGER refuse_steps"));
    // Same grid, no re-entry: "second" becomes step 1 and the added row becomes step 2.
    f.btnSave->click();
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].type, TMsgDlgType::mtError);
  EXPECT_TRUE(boxes->shown[0].text.contains(QStringLiteral("refused"))) << boxes->shown[0].text.toStdString();
  EXPECT_EQ(storedAfterFailure, kStoredAtStart);
  EXPECT_EQ(agentAfterFailure, atStart);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(StoredAgents(*db), QStringLiteral("1:Renamed:Sales by month\n1:1:second|1:2:new step"));
}

// An ID the agent cannot save is refused when the cell is left, with a box, and the cell
// keeps its id; a save while such an edit is still open stays in the dialog.
TEST_F(TAgentFormTest, AStepIdOfNoStepIsRefusedWhenTheCellIsLeft) {
  const int result = Run([this](TAgentForm& f) {
    f.show();
    // Opens an editor in the cell and types into it without committing, the way a user mid-edit
    // would.
    const auto typeInto = [&f](int col, int row, const QString& text) {
      const QModelIndex cell = f.grdSteps->Model()->IndexOf(col, row);
      f.grdSteps->setCurrentIndex(cell);
      f.grdSteps->edit(cell);
      auto* editor = qobject_cast<QLineEdit*>(f.grdSteps->indexWidget(cell));
      EXPECT_NE(editor, nullptr);
      if (editor) editor->setText(text);
    };
    typeInto(kStepIdCol, 1, QStringLiteral("99"));
    // Moving to another cell commits the editor, and that is where the ID is checked. The cell
    // goes back to 1 and a warning box is shown.
    f.grdSteps->setCurrentIndex(f.grdSteps->Model()->IndexOf(kStepPromptCol, 2));  // leaves the cell
    EXPECT_EQ(f.Steps().Cell(kStepIdCol, 1), QStringLiteral("1"));
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].text, QStringLiteral("ID 99 is no step of this agent: a step keeps the ID it has, a new step has 0."));
    EXPECT_EQ(boxes->shown[0].type, TMsgDlgType::mtWarning);

    typeInto(kStepAgentIdCol, 2, QStringLiteral("7"));
    // The open agent-ID edit is committed and refused by the save itself. The cell goes back to 1,
    // a second box is shown, and the dialog stays.
    f.btnSave->click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Steps().Cell(kStepAgentIdCol, 2), QStringLiteral("1"));
    ASSERT_EQ(boxes->shown.size(), 2);
    EXPECT_EQ(boxes->shown[1].text, QStringLiteral("The agent ID of a step is the agent's own: 1."));
    // With only a valid prompt change left, this save adds no box and is accepted.
    TypePrompt(2, QStringLiteral("second, changed"));
    f.btnSave->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(boxes->shown.size(), 2);
  EXPECT_EQ(StoredAgents(*db), QStringLiteral("1:Monthly report:Sales by month\n1:1:first|1:2:second, changed"));
}
}  // namespace
