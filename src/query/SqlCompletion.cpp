// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SqlCompletion.h"

#include <QMap>

const QStringList& TSqlCompletion::Keywords() {
  // The list is built once, on the first call, and shared from then on.
  static const QStringList keywords = {
      QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),  QStringLiteral("INSERT"),
      QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("JOIN"),   QStringLiteral("LEFT"),
      QStringLiteral("RIGHT"),  QStringLiteral("INNER"),  QStringLiteral("OUTER"),  QStringLiteral("CREATE"),
      QStringLiteral("DROP"),   QStringLiteral("ALTER"),  QStringLiteral("TABLE"),  QStringLiteral("VIEW"),
      QStringLiteral("INDEX"),  QStringLiteral("GROUP"),  QStringLiteral("HAVING"), QStringLiteral("LIMIT")};
  return keywords;
}

QStringList TSqlCompletion::Candidates() const {
  // QMap orders by the case-folded key, so values() comes back sorted with case ignored.
  QMap<QString, QString> sorted;  // case-folded -> first spelling
  // Keywords come first, then tables, then columns, and the first spelling wins: a table named
  // "select" is dropped in favour of the keyword "SELECT". Empty names are skipped.
  for (const QStringList* names : {&Keywords(), &tables, &columns}) {
    for (const QString& name : *names) {
      if (name.isEmpty()) continue;
      const QString folded = name.toCaseFolded();
      if (!sorted.contains(folded)) sorted.insert(folded, name);
    }
  }
  return sorted.values();
}

QStringList TSqlCompletion::Matches(const QString& word) const {
  QStringList matches;
  if (word.isEmpty()) return matches;
  // The candidates are rebuilt on every call; e.g. "se" matches "SELECT" and a table "sessions".
  for (const QString& candidate : Candidates()) {
    if (candidate.startsWith(word, Qt::CaseInsensitive)) matches << candidate;
  }
  return matches;
}

bool IsCompletionTriggerKey(int key, Qt::KeyboardModifiers modifiers) {
  // Ctrl or Alt blocks the list; Shift alone does not.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;
  // Qt's codes for A–Z and for 0–9 each form one contiguous range.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return true;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return true;
  switch (key) {
  case Qt::Key_Minus:
  case Qt::Key_Underscore:
  case Qt::Key_Period:
  case Qt::Key_Backslash:
  case Qt::Key_Less:     // the extra key beside the left Shift ("<>|" or "\|")
  case Qt::Key_Greater:
  case Qt::Key_Bar:
    return true;
  default:
    return false;
  }
}
