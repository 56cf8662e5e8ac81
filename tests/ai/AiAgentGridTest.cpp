// SPDX-License-Identifier: GPL-3.0-or-later
// The agent editor's step grid: loading, adding, deleting with renumbering, and reading the
// edits back into an agent.
#include "ai/AiAgentGrid.h"

#include "catalog/TAiAgent.h"
#include "foundation/grid/TStringGrid.h"
#include "support/CaseName.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Every data row as "id|agent id|step|prompt".
QStringList StepRows(const TStringGrid& grid) {
  QStringList rows;
  // Cells are joined with '|', so an empty data row of four cells reads "|||".
  for (int row = 1; row < grid.RowCount(); ++row) rows << grid.Row(row).join(QLatin1Char('|'));
  return rows;
}

// A grid with the header and the given data rows ("id|agent id|step|prompt").
void FillSteps(TStringGrid& grid, const QStringList& rows) {
  // An agent without steps writes the header and one empty data row. The row count set next then
  // sets how many data rows there are.
  AgentStepsToGrid(TAiAgent(), grid);
  // At least one data row is kept, so an empty list still leaves the single blank row the editor
  // always shows.
  grid.SetRowCount(1 + std::max<int>(1, static_cast<int>(rows.size())));
  // Each text splits on '|' into the four cells ID, agent ID, step and prompt.
  for (int i = 0; i < rows.size(); ++i) grid.SetRowCells(i + 1, rows[i].split(QLatin1Char('|')));
}

TEST(AiAgentGrid, AnAgentFillsOneRowPerStepUnderTheHeader) {
  TAiAgent agent;
  agent.FId = 7;
  // The prompt with "\r\n" checks that line breaks reach the cell unchanged.
  agent.FSteps = {{11, 7, 1, QStringLiteral("List the tables")}, {12, 7, 2, QStringLiteral("Count\r\nrows")}};
  TStringGrid grid;
  AgentStepsToGrid(agent, grid);
  EXPECT_EQ(grid.Row(0), (QStringList{QStringLiteral("ID"), QStringLiteral("Agent ID"), QStringLiteral("Step"), QStringLiteral("Prompt")}));
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 0);
  EXPECT_EQ(StepRows(grid), (QStringList{QStringLiteral("11|7|1|List the tables"), QStringLiteral("12|7|2|Count\r\nrows")}));

  // Without steps one empty row stays, also over a grid that held more.
  AgentStepsToGrid(TAiAgent(), grid);
  // The grid shrinks back to one empty data row, with no cells left over from the two steps
  // before.
  EXPECT_EQ(StepRows(grid), QStringList{QStringLiteral("|||")});
}

struct TStepEditCase {
  const char* name;
  QStringList before;
  int currentRow;  // the current row for "Delete step"; -1 = add a step instead
  QStringList after;
  int addedRow;  // the row AddAgentStep returns
};

class AiAgentGridEdit : public ::testing::TestWithParam<TStepEditCase> {};

TEST_P(AiAgentGridEdit, EditsTheSteps) {
  const TStepEditCase& c = GetParam();
  TStringGrid grid;
  FillSteps(grid, c.before);
  if (c.currentRow < 0) {
    // 5 is the agent ID written into the new row. The new step gets ID 0 and the next step number.
    EXPECT_EQ(AddAgentStep(grid, 5), c.addedRow);
  } else {
    // DeleteAgentStep acts on the current row. Only the row is set here, to the prompt column.
    grid.SetCurrent(kStepPromptCol, c.currentRow);
    DeleteAgentStep(grid);
  }
  EXPECT_EQ(StepRows(grid), c.after);
  // Whatever the edit, the header row stays in place.
  EXPECT_EQ(grid.Row(0).value(kStepPromptCol), QStringLiteral("Prompt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AiAgentGridEdit,
    ::testing::Values(
        TStepEditCase{"add uses the only row when its prompt is blank", {QStringLiteral("||| ")}, -1,
                      {QStringLiteral("0|5|1| ")}, 1},
        TStepEditCase{"add appends after a row with a prompt", {QStringLiteral("3|5|1|first")}, -1,
                      {QStringLiteral("3|5|1|first"), QStringLiteral("0|5|2|")}, 2},
        TStepEditCase{"add appends after two rows even when blank", {QStringLiteral("|||"), QStringLiteral("|||")}, -1,
                      {QStringLiteral("|||"), QStringLiteral("|||"), QStringLiteral("0|5|3|")}, 3},
        TStepEditCase{"delete moves the rows below up and renumbers",
                      {QStringLiteral("1|5|1|a"), QStringLiteral("2|5|2|b"), QStringLiteral("3|5|3|c")}, 1,
                      {QStringLiteral("2|5|1|b"), QStringLiteral("3|5|2|c")}, 0},
        TStepEditCase{"renumbering skips blank prompts",
                      {QStringLiteral("1|5|1|a"), QStringLiteral("2|5|7|b"), QStringLiteral("0|5|9|  "), QStringLiteral("4|5|4|d")}, 1,
                      {QStringLiteral("2|5|1|b"), QStringLiteral("0|5|9|  "), QStringLiteral("4|5|3|d")}, 0},
        TStepEditCase{"deleting the only row empties it", {QStringLiteral("1|5|1|a")}, 1, {QStringLiteral("|||")}, 0},
        TStepEditCase{"the header is never deleted", {QStringLiteral("1|5|4|a")}, 0, {QStringLiteral("1|5|1|a")}, 0}),
    TCaseName());

struct TControlsCase {
  const char* name;
  QStringList rows;
  QStringList steps;  // "id|agent id|step|prompt" of the agent's steps
};

class AiAgentControlsToAgent : public ::testing::TestWithParam<TControlsCase> {};

TEST_P(AiAgentControlsToAgent, RebuildsTheSteps) {
  const TControlsCase& c = GetParam();
  TStringGrid grid;
  FillSteps(grid, c.rows);
  TAiAgent agent;
  agent.FId = 8;
  agent.FSteps = {{99, 8, 1, QStringLiteral("old")}};
  // The name is trimmed and the description is kept exactly as typed. The agent keeps its ID, and
  // the old step 99 is replaced by the grid's rows.
  ControlsToAgent(QStringLiteral("  Monthly report \t"), QStringLiteral(" as typed\r\n"), grid, agent);
  EXPECT_EQ(agent.FId, 8);
  EXPECT_EQ(agent.FName, QStringLiteral("Monthly report"));
  EXPECT_EQ(agent.FDescription, QStringLiteral(" as typed\r\n"));
  QStringList steps;
  for (const TAiAgentStep& step : agent.FSteps)
    steps << QStringLiteral("%1|%2|%3|%4").arg(step.FId).arg(step.FAiAgentId).arg(step.FStepNumber).arg(step.FPrompt);
  EXPECT_EQ(steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AiAgentControlsToAgent,
    ::testing::Values(
        TControlsCase{"rows in grid order with the agent's id",
                      {QStringLiteral("4|3|2|second"), QStringLiteral("6|3|1| first ")},
                      {QStringLiteral("4|8|2|second"), QStringLiteral("6|8|1| first ")}},
        TControlsCase{"blank prompts are dropped even with an id",
                      {QStringLiteral("4|8|1|a"), QStringLiteral("5|8|2| \r\n"), QStringLiteral("0|8|3|c")},
                      {QStringLiteral("4|8|1|a"), QStringLiteral("0|8|3|c")}},
        TControlsCase{"an id that is no number is a new step",
                      {QStringLiteral("x1|8|1|a"), QStringLiteral("|8|2|b"), QStringLiteral(" 12 |8|3|c")},
                      {QStringLiteral("0|8|1|a"), QStringLiteral("0|8|2|b"), QStringLiteral("12|8|3|c")}},
        TControlsCase{"a step number that is no number is the row index",
                      {QStringLiteral("1|8|one|a"), QStringLiteral("2|8||b"), QStringLiteral("3|8|30|c")},
                      {QStringLiteral("1|8|1|a"), QStringLiteral("2|8|2|b"), QStringLiteral("3|8|30|c")}},
        TControlsCase{"only blank rows give no steps", {QStringLiteral("|||")}, {}}),
    TCaseName());

struct TStepCellCase {
  const char* name;
  int col;
  int row;
  const char* typed;
  // An empty text means the typed value is accepted.
  const char* problem;  // empty: taken
};

class AiAgentStepCell : public ::testing::TestWithParam<TStepCellCase> {};

// Agent 8 with stored steps 11 and 12; the grid shows them in rows 1 and 2 and a new step in row 3.
TEST_P(AiAgentStepCell, TakesOnlyWhatCanBeSaved) {
  // Rows 1 and 2 hold the stored steps 11 and 12, and row 3 holds a new step with ID 0.
  const TStepCellCase& c = GetParam();
  TAiAgent agent;
  agent.FId = 8;
  agent.FSteps = {{11, 8, 1, QStringLiteral("a")}, {12, 8, 2, QStringLiteral("b")}};
  TStringGrid grid;
  FillSteps(grid, {QStringLiteral("11|8|1|a"), QStringLiteral("12|8|2|b"), QStringLiteral("0|8|3|c")});
  // The check returns a message for the user, or an empty text when the value can be saved.
  EXPECT_EQ(AgentStepCellProblem(agent, grid, c.col, c.row, QString::fromUtf8(c.typed)), QString::fromUtf8(c.problem));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AiAgentStepCell,
    ::testing::Values(
        TStepCellCase{"a new step's id 0", kStepIdCol, 3, " 0 ", ""},
        TStepCellCase{"a blank id", kStepIdCol, 1, "", ""},
        TStepCellCase{"the row's own stored id", kStepIdCol, 1, "11", ""},
        TStepCellCase{"a stored id another row holds", kStepIdCol, 3, "11", "Step ID 11 is in row 1 already."},
        TStepCellCase{"an id of no step of the agent", kStepIdCol, 2, "99",
                      "ID 99 is no step of this agent: a step keeps the ID it has, a new step has 0."},
        TStepCellCase{"an id that is no number", kStepIdCol, 2, "x1",
                      "ID x1 is no step of this agent: a step keeps the ID it has, a new step has 0."},
        TStepCellCase{"the agent's own id", kStepAgentIdCol, 2, " 8", ""},
        TStepCellCase{"another agent's id", kStepAgentIdCol, 2, "9", "The agent ID of a step is the agent's own: 8."},
        TStepCellCase{"a blank agent id", kStepAgentIdCol, 3, "", "The agent ID of a step is the agent's own: 8."},
        TStepCellCase{"any step number", kStepNumberCol, 1, "x", ""},
        TStepCellCase{"any prompt", kStepPromptCol, 1, "", ""}),
    TCaseName());
}  // namespace
