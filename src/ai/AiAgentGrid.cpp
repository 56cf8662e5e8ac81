// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiAgentGrid.h"

#include "catalog/TAiAgent.h"
#include "foundation/grid/TStringGrid.h"

#include <algorithm>

namespace {
// Matches the four TAgentStepCol indices 0 to 3 and the four header cells written by SetHeader.
constexpr int kStepCols = 4;

// A prompt of only blanks counts as empty, so such a row is not a step anywhere in this file.
bool PromptBlank(const TStringGrid& grid, int row) { return grid.Cell(kStepPromptCol, row).trimmed().isEmpty(); }

void SetHeader(TStringGrid& grid) {
  grid.SetRowCells(0, {QStringLiteral("ID"), QStringLiteral("Agent ID"), QStringLiteral("Step"), QStringLiteral("Prompt")});
}
}  // namespace

void AgentStepsToGrid(const TAiAgent& agent, TStringGrid& grid) {
  grid.BeginUpdate();
  // One header row plus at least one data row: an agent without steps gets 2 rows, one with three
  // steps gets 4.
  grid.SetSize(kStepCols, 1 + std::max<int>(1, static_cast<int>(agent.FSteps.size())));
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  grid.Clear();
  // The header is written after Clear, so it is the last thing set on row 0.
  SetHeader(grid);
  int row = 1;
  // Rows fill from 1 in FSteps order; the "Step" cell shows the stored FStepNumber, not the row
  // index.
  for (const TAiAgentStep& step : agent.FSteps) {
    grid.SetRowCells(row++, {QString::number(step.FId), QString::number(step.FAiAgentId), QString::number(step.FStepNumber),
                             step.FPrompt});
  }
  grid.SetCurrent(kStepPromptCol, 1);
  grid.EndUpdate();
}

int AddAgentStep(TStringGrid& grid, qint64 agentId) {
  int row = 1;
  // Exactly one data row with a blank prompt is reused as row 1; otherwise a row is appended, e.g.
  // RowCount 3 gives row 3 and RowCount 4. The max keeps a grid without rows from writing into row
  // 0: it gets row 1 and 2 rows.
  if (grid.RowCount() != 2 || !PromptBlank(grid, 1)) {
    row = std::max(1, grid.RowCount());
    grid.SetRowCount(row + 1);
  }
  grid.SetCell(kStepIdCol, row, QStringLiteral("0"));
  grid.SetCell(kStepAgentIdCol, row, QString::number(agentId));
  grid.SetCell(kStepNumberCol, row, QString::number(row));
  return row;
}

void DeleteAgentStep(TStringGrid& grid) {
  const int row = grid.CurrentRow();
  // A current row on the header or out of range deletes nothing; with RowCount 2 the only data row
  // is emptied, so the grid keeps one data row.
  if (row >= 1 && row < grid.RowCount()) {
    if (grid.RowCount() > 2) {
      grid.DeleteRow(row);
    } else {
      grid.ClearRow(row);
    }
  }
  RenumberSteps(grid);
}

void RenumberSteps(TStringGrid& grid) {
  // Blank rows keep their number cell and gaps stay: filled rows 1 and 3 get 1 and 3.
  for (int row = 1; row < grid.RowCount(); ++row)
    if (!PromptBlank(grid, row)) grid.SetCell(kStepNumberCol, row, QString::number(row));
}

void ControlsToAgent(const QString& name, const QString& description, const TStringGrid& grid, TAiAgent& agent) {
  agent.FName = name.trimmed();
  agent.FDescription = description;
  agent.FSteps.clear();
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (PromptBlank(grid, row)) continue;
    TAiAgentStep step;
    bool ok = false;
    // A non-numeric ID becomes 0; the agent id comes from agent.FId, never from the grid's "Agent
    // ID" cell.
    const qint64 id = grid.Cell(kStepIdCol, row).trimmed().toLongLong(&ok);
    step.FId = ok ? id : 0;
    step.FAiAgentId = agent.FId;
    const int number = grid.Cell(kStepNumberCol, row).trimmed().toInt(&ok);
    step.FStepNumber = ok ? number : row;
    step.FPrompt = grid.Cell(kStepPromptCol, row);
    agent.FSteps.push_back(step);
  }
}

QString AgentStepCellProblem(const TAiAgent& agent, const TStringGrid& grid, int col, int row, const QString& text) {
  const QString typed = text.trimmed();
  bool ok = false;
  const qint64 value = typed.toLongLong(&ok);
  // Only the agent's own id passes, after trimming: for agent 7, " 7 " is accepted, "07x" is not.
  if (col == kStepAgentIdCol) {
    if (ok && value == agent.FId) return QString();
    return QStringLiteral("The agent ID of a step is the agent's own: ") + QString::number(agent.FId) + QLatin1Char('.');
  }
  // Columns other than the two ID columns take any text; a blank or 0 ID marks a new step.
  if (col != kStepIdCol || typed.isEmpty() || (ok && value == 0)) return QString();
  // A non-numeric ID reaches this point with ok false and is reported as no stored step.
  const bool stored = ok && std::any_of(agent.FSteps.cbegin(), agent.FSteps.cend(), [value](const TAiAgentStep& step) { return step.FId == value; });
  if (!stored)
    return QStringLiteral("ID ") + typed + QStringLiteral(" is no step of this agent: a step keeps the ID it has, a new step has 0.");
  for (int other = 1; other < grid.RowCount(); ++other) {
    // Other rows' cells that are not numbers read as 0, which never equals a non-zero value here.
    if (other != row && grid.Cell(kStepIdCol, other).trimmed().toLongLong() == value)
      return QStringLiteral("Step ID ") + typed + QStringLiteral(" is in row ") + QString::number(other) + QStringLiteral(" already.");
  }
  return QString();
}
