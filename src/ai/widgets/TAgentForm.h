// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The AI agent editor: name, id, description and the prompt steps of one agent, with "Add
// step", "Delete step", "Save", "Save and run" and "Cancel". The edits go into a copy of the
// agent; only after the copy was saved does it replace the agent it was loaded from, and the
// dialog ends with OK. A save that fails, or an empty name, keeps the dialog open with a box.
// Made for one edit and shown through the dialog seam.
#include "catalog/TAiAgent.h"
#include "foundation/grid/TStringGrid.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TStringGridView;

class TAgentForm : public QDialog {
  Q_OBJECT
public:
  // Stores an agent; a failure throws ESqlError.
  using TSaveAgent = std::function<void(const TAiAgent&)>;

  explicit TAgentForm(TSaveAgent save, QWidget* parent = nullptr);
  ~TAgentForm() override;

  // Binds the editor to `agent` (kept by the caller) and fills the controls.
  void LoadAgent(TAiAgent& agent);
  // Runs the dialog modally; QDialog::Accepted once the agent was saved.
  int Execute();

  void btnAddStepClick();
  void btnDeleteStepClick();
  void btnSaveClick();

  TStringGrid& Steps() { return steps_; }

  QLineEdit* edName = nullptr;
  QLineEdit* edId = nullptr;
  QPlainTextEdit* memDescription = nullptr;
  TStringGridView* grdSteps = nullptr;
  QPushButton* btnAddStep = nullptr;
  QPushButton* btnDeleteStep = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnSaveAndRun = nullptr;
  QPushButton* btnCancel = nullptr;

private:
  void AgentToControls();
  // Copies the controls into a copy of the agent and saves it; true when saved.
  bool SaveAgent();
  // A cell being typed into reaches the grid before the steps are read. False when the cell
  // refused the text.
  bool CommitCellEdit();
  // The edit check of the step grid: an "ID" or "Agent ID" the agent cannot save is refused
  // with a box when the cell is left.
  bool StepCellTaken(int col, int row, const QString& text);

  TStringGrid steps_;
  TAiAgent* agent_ = nullptr;
  TSaveAgent save_;
  bool cellRefused_ = false;  // the step grid's last edit check refused the text
};
