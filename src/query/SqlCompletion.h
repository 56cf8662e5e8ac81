// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word-completion list of the SQL editor: SQL keywords, the open connection's table
// names and the columns of the selected table, sorted and without duplicates (letter case
// ignored), filtered by the word left of the caret.
#include <QString>
#include <QStringList>
#include <Qt>

class TSqlCompletion {
public:
  // The keywords always offered.
  static const QStringList& Keywords();

  void SetTables(const QStringList& tableNames) { tables = tableNames; }
  // The columns of the selected table; empty when no table is selected.
  void SetColumns(const QStringList& columnNames) { columns = columnNames; }
  const QStringList& Tables() const { return tables; }
  const QStringList& Columns() const { return columns; }

  // Keywords, tables and columns, sorted without regard to case; of names that differ only
  // in case the first one (keyword, then table, then column) is kept.
  QStringList Candidates() const;
  // The candidates that begin with `word` (case ignored), in sorted order; none for an
  // empty word.
  QStringList Matches(const QString& word) const;

private:
  QStringList tables;
  QStringList columns;
};

// True for the key releases that open or refresh the completion list: letters A-Z, digits
// (main keys or keypad), minus/underscore, period, backslash and the extra key beside the
// left Shift, while neither Ctrl nor Alt is held.
bool IsCompletionTriggerKey(int key, Qt::KeyboardModifiers modifiers);
