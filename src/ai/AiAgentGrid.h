// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of an AI agent in a grid, as the agent editor shows them: a header row ("ID",
// "Agent ID", "Step", "Prompt"), then one row per step. The step number of a row is its
// row index; a row whose prompt is blank is not a step.
#include <QString>

class TAiAgent;
class TStringGrid;

enum TAgentStepCol { kStepIdCol = 0, kStepAgentIdCol = 1, kStepNumberCol = 2, kStepPromptCol = 3 };

// The header and one row per step of the agent; at least one data row (an empty one for an
// agent without steps).
void AgentStepsToGrid(const TAiAgent& agent, TStringGrid& grid);
// A new step: the only data row when its prompt is blank, else a row appended. It gets the id
// "0", the agent's id and its row index as step number. Returns the row.
int AddAgentStep(TStringGrid& grid, qint64 agentId);
// Removes the current data row (rows below move up); the only data row is emptied instead.
// Then the steps are numbered again (RenumberSteps).
void DeleteAgentStep(TStringGrid& grid);
// Every row with a non-blank prompt gets its row index as step number.
void RenumberSteps(TStringGrid& grid);
// The edited name (trimmed), description (as typed) and steps into `agent`: one step per row
// whose prompt is not blank, in grid order; an ID that is not a number gives 0 (a new step), a
// step number that is not a number gives the row index.
void ControlsToAgent(const QString& name, const QString& description, const TStringGrid& grid, TAiAgent& agent);
// Why the text typed into row `row`'s "ID" or "Agent ID" cell cannot stand; empty when it can
// (the other columns take any text). An ID is blank or 0 (a new step) or the id of one of the
// agent's stored steps that no other row holds; the agent id is the agent's own. Anything else
// would not be saved.
QString AgentStepCellProblem(const TAiAgent& agent, const TStringGrid& grid, int col, int row, const QString& text);
