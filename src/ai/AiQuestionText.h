// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts the assistant puts into its question editor.
#include <QString>

// The question the activity log hands over with a failed statement.
QString FixErrorQuestion(const QString& message);
// The question of "Add new by AI" on the foreign keys page.
QString FakeFkQuestion();
// The question of "Create tables by AI".
QString CreateTablesQuestion();
// The automatic question of a selected table or routine.
QString ExplainTableQuestion(const QString& table);
QString ExplainRoutineQuestion(const QString& routine);
// A selection may replace the question when the editor is empty or its whole text is
// selected (blanks around either aside): the question is then the earlier automatic one.
bool QuestionReplaceable(const QString& text, const QString& selectedText);
// The question with a variable's name appended after one blank.
QString AppendVariableName(const QString& question, const QString& name);
