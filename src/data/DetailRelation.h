// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The detail grid's relation: from an entry of the relation combo and the current row of the
// master grid, the statement that shows the related rows of the other table. Entries are
// "table (constraint)" for a key of another table that points to the master table (its rows
// that belong to the master row) and ":" + columns + " (constraint)" for a key of the master
// table (the row the master row points to). Every master value reaches the statement as a
// literal of the engine, so no stored text can break or change it.
#include <QMap>
#include <QString>

class TDb;
class TStringGrid;

struct TRelationEntry {
  bool outgoing = false;  // the entry starts with ":"
  QString name;           // the trimmed text before " (": the other table, or ":" + columns
  QString constraint;     // the text between " (" and the following ")"
};

// Splits a relation combo entry; an entry without " (" has an empty constraint.
TRelationEntry ParseRelationEntry(const QString& text);

struct TDetailQuery {
  enum class TState {
    None,          // no relation, no data row, or the key or a master column is not there
    Ready,         // statement holds the query of the related rows
    MissingTable   // the other table is not in the catalog
  };
  TState state = TState::None;
  QString table;      // the table the detail grid shows
  QString statement;  // "SELECT * FROM " + table + " WHERE " + conditions + its default ordering
  QString key;        // highlight key: the key's columns joined by ", " (incoming keys only)
  QString value;      // highlight value: their values joined by ", " (incoming keys only)
  QMap<QString, QString> keyValues;  // column of the detail table → the master row's value
};

// "Table " + name + " doesn't exist!"
QString MissingTableMessage(const QString& table);

// The related rows of master row `row` (row 0 of `master` holds the column names) through
// the relation combo entry `entryText`. Only a loaded data row (marker ".") has related rows.
TDetailQuery BuildDetailQuery(TDb& db, const QString& entryText, const TStringGrid& master, int row);
