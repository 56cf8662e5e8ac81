// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/widgets/TAgentForm.h"

#include "ai/AiAgentGrid.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/widgets/TStringGridModel.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "platform/widgets/SpokenNames.h"

#include <QAbstractItemDelegate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Pixel widths of the step grid's ID, Agent ID, Step and Prompt columns, followed by the dialog's
// starting size. The four widths sum to 765, which fits inside the 820-wide form.
constexpr int kIdWidth = 55;
constexpr int kAgentIdWidth = 65;
constexpr int kStepWidth = 55;
constexpr int kPromptWidth = 590;
constexpr int kFormWidth = 820;
constexpr int kFormHeight = 560;
constexpr int kDescriptionHeight = 70;
}  // namespace

TAgentForm::TAgentForm(TSaveAgent save, QWidget* parent) : QDialog(parent), save_(std::move(save)) {
  Named(this, QStringLiteral("AgentForm"));
  setWindowTitle(QStringLiteral("AI Agent"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edName = Named(new QLineEdit(this), QStringLiteral("edName"), QStringLiteral("Name"));
  form->addRow(QStringLiteral("Name"), edName);
  edId = Named(new QLineEdit(this), QStringLiteral("edId"), QStringLiteral("Id"));
  edId->setReadOnly(true);
  form->addRow(QStringLiteral("Id"), edId);
  layout->addLayout(form);

  layout->addWidget(new QLabel(QStringLiteral("Description (optional field)"), this));
  memDescription = Named(new QPlainTextEdit(this), QStringLiteral("memDescription"), QStringLiteral("Description (optional field)"));
  memDescription->setFixedHeight(kDescriptionHeight);
  layout->addWidget(memDescription);

  layout->addWidget(new QLabel(QStringLiteral("Steps"), this));
  grdSteps = new TStringGridView(&steps_, this);
  grdSteps->SetName(QStringLiteral("grdSteps"), QStringLiteral("Steps"));
  grdSteps->SetEditable(true);
  // Every committed cell text passes through StepCellTaken; returning false refuses it.
  grdSteps->Model()->SetEditCheck([this](int col, int row, const QString& text) { return StepCellTaken(col, row, text); });
  layout->addWidget(grdSteps, 1);

  auto* buttons = new QHBoxLayout;
  btnAddStep = Named(new QPushButton(QStringLiteral("Add step"), this), QStringLiteral("btnAddStep"));
  btnDeleteStep = Named(new QPushButton(QStringLiteral("Delete step"), this), QStringLiteral("btnDeleteStep"));
  btnSave = Named(new QPushButton(QStringLiteral("Save"), this), QStringLiteral("btnSave"));
  btnSave->setDefault(true);
  btnSaveAndRun = Named(new QPushButton(QStringLiteral("Save and run"), this), QStringLiteral("btnSaveAndRun"));
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("btnCancel"));
  buttons->addWidget(btnAddStep);
  buttons->addWidget(btnDeleteStep);
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnSaveAndRun);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  connect(btnAddStep, &QPushButton::clicked, this, &TAgentForm::btnAddStepClick);
  connect(btnDeleteStep, &QPushButton::clicked, this, &TAgentForm::btnDeleteStepClick);
  connect(btnSave, &QPushButton::clicked, this, &TAgentForm::btnSaveClick);
  // Both end with OK once saved; the menu runs the agent on OK.
  connect(btnSaveAndRun, &QPushButton::clicked, this, &TAgentForm::btnSaveClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Filled from an empty agent, so the grid has its step columns before any agent is loaded.
  AgentStepsToGrid(TAiAgent(), steps_);
  steps_.SetColWidth(kStepIdCol, kIdWidth);
  steps_.SetColWidth(kStepAgentIdCol, kAgentIdWidth);
  steps_.SetColWidth(kStepNumberCol, kStepWidth);
  steps_.SetColWidth(kStepPromptCol, kPromptWidth);
  resize(kFormWidth, kFormHeight);
}

TAgentForm::~TAgentForm() = default;

// agent_ points at the caller's object, so that object must outlive the dialog; a successful save
// writes back through it.
void TAgentForm::LoadAgent(TAiAgent& agent) {
  agent_ = &agent;
  setWindowTitle(QStringLiteral("AI Agent - ") + agent.FName);
  AgentToControls();
}

void TAgentForm::AgentToControls() {
  edId->setText(QString::number(agent_->FId));
  edName->setText(agent_->FName);
  memDescription->setPlainText(agent_->FDescription);
  AgentStepsToGrid(*agent_, steps_);
}

// Returns QDialog::Accepted only after btnSaveClick has accepted.
int TAgentForm::Execute() { return Platform().dialogs().execModal(this); }

// An open cell edit is committed first. The new step takes the loaded agent's id, or 0 when none
// is loaded, and the cursor moves to its Prompt cell.
void TAgentForm::btnAddStepClick() {
  CommitCellEdit();
  const int row = AddAgentStep(steps_, agent_ ? agent_->FId : 0);
  steps_.SetCurrent(kStepPromptCol, row);
  grdSteps->setFocus();
}

void TAgentForm::btnDeleteStepClick() {
  CommitCellEdit();
  DeleteAgentStep(steps_);
}

// Both "Save" and "Save and run" end here; a failed save keeps the dialog open.
void TAgentForm::btnSaveClick() {
  if (SaveAgent()) accept();
}

// With no agent loaded every text is accepted. Because a refusal sets cellRefused_, CommitCellEdit
// can see it; the commit call itself returns nothing.
bool TAgentForm::StepCellTaken(int col, int row, const QString& text) {
  const QString problem = agent_ ? AgentStepCellProblem(*agent_, steps_, col, row, text) : QString();
  if (problem.isEmpty()) return true;
  cellRefused_ = true;
  MsgDlg(problem, QStringLiteral("Warning"), TMsgDlgType::mtWarning, mbOK);
  return false;
}

// The steps are, in order: commit the open cell, check the name, edit a copy, then save. The
// loaded agent is replaced only after save_ returns, so a failed save leaves it as it was.
bool TAgentForm::SaveAgent() {
  if (!agent_ || !save_) return false;
  if (!CommitCellEdit()) return false;  // the user sees the cell as it is and saves again
  if (edName->text().trimmed().isEmpty()) {
    MsgDlg(QStringLiteral("Agent name cannot be empty."), QStringLiteral("Warning"), TMsgDlgType::mtWarning, mbOK);
    edName->setFocus();
    return false;
  }
  TAiAgent edited = *agent_;
  ControlsToAgent(edName->text(), memDescription->toPlainText(), steps_, edited);
  try {
    save_(edited);
  } catch (const ESqlError& e) {
    DlgChyba(e.Message());
    return false;
  }
  *agent_ = std::move(edited);
  return true;
}

bool TAgentForm::CommitCellEdit() {
  // Enter in a cell editor commits it only after the key has reached the default button.
  const QModelIndex cell = grdSteps->currentIndex();
  // With no open editor there is nothing to commit.
  QWidget* editor = grdSteps->indexWidget(cell);
  if (!editor) return true;
  cellRefused_ = false;
  // commitData is a protected slot of the view, called by name with a direct connection. The edit
  // check therefore has run before cellRefused_ is read.
  QMetaObject::invokeMethod(grdSteps, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
  if (!cellRefused_) return true;
  // The refused text leaves the editor: it shows what the cell holds.
  grdSteps->itemDelegateForIndex(cell)->setEditorData(editor, cell);
  return false;
}
