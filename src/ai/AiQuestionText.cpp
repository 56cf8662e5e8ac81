// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiQuestionText.h"

// The error message is appended exactly as given, with no separator other than the blank after the
// colon.
QString FixErrorQuestion(const QString& message) { return QStringLiteral("fix this error: ") + message; }

// A fixed action text rather than a sentence; the assistant puts it into the editor as it is.
QString FakeFkQuestion() { return QStringLiteral("ACTION:_FAKE_FK"); }

QString CreateTablesQuestion() {
  // The two sentences are separated by CR LF, the line break the other assistant texts use.
  return QStringLiteral(
      "Create tables Users, Products, Orders, and OrderItems with appropriate primary keys and foreign keys.\r\n"
      "Then populate them with realistic sample data.");
}

QString ExplainTableQuestion(const QString& table) { return QStringLiteral("Explain SQL table ") + table; }

QString ExplainRoutineQuestion(const QString& routine) { return QStringLiteral("Explain routine ") + routine; }

bool QuestionReplaceable(const QString& text, const QString& selectedText) {
  // Blanks around both texts are ignored, so a text " Explain routine R " with the selection
  // "Explain routine R" still counts as replaceable.
  return text.isEmpty() || text.trimmed() == selectedText.trimmed();
}

QString AppendVariableName(const QString& question, const QString& name) {
  // Blanks at both ends of the question are dropped before the single blank, so "Explain  " and
  // "@A" give "Explain @A".
  return question.trimmed() + QLatin1Char(' ') + name;
}
