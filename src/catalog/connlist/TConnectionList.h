// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection list: the registry of registered connections (id → TDb) shown as the
// eleven-column databases grid (row 0 the header, one row per connection, see
// ConnectionGridRow.h). The grid order is free — the user sorts it — and every lookup goes
// by the id in column 8, never by position. A connection is stored in the configuration
// under the number of its grid row; "db"/"count" is the number of connections + 1.
//
// The list works without a window: TConnectionPanel (src/ui/main) draws it, and tests
// drive it directly.
#include "catalog/connlist/SelectedDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/Engine.h"

#include <QString>
#include <memory>
#include <optional>

class TDb;
class TDbList;
class TMConf;

class TConnectionList : public ISelectedDb {
public:
  // The program's list: the registry listDb and the main configuration store conf().
  TConnectionList();
  // A list on another registry and store (tests).
  TConnectionList(TDbList& registry, TMConf& store);
  ~TConnectionList() override;
  TConnectionList(const TConnectionList&) = delete;
  TConnectionList& operator=(const TConnectionList&) = delete;

  TStringGrid& Grid() { return grid_; }
  const TStringGrid& Grid() const { return grid_; }
  TDbList& Registry() { return *registry_; }
  // The store in use: the one given, else the main configuration store of this moment.
  TMConf& Store();

  // --- Loading ---
  // Reads the registered connections from the store into the registry and the grid. A
  // connection without an id gets one (driver "MySQL", active); a duplicate id is renewed.
  // With no connections the grid has one empty data row.
  void Load();
  // True when a registered connection is a MySQL one (the optimisation command shows then).
  bool HasMySql() const;
  // True when a registered connection is one of the engine (a MySQL or PostgreSQL one shows
  // the backup commands).
  bool HasEngine(TEngine engine) const;

  // --- Lookups ---
  // The connection of a grid row (by the id in column 8); its `row` is set to that row.
  TDb* GetDbByRow(int row);
  // The connection of the current row; with connections registered and the current row
  // outside the data rows, the current row becomes 1 first.
  TDb* GetSelectedDb() override;
  // The first grid row holding that id, or -1.
  int RowOfId(const QString& id) const;
  // Makes `row` the current row, keeping the current column when it can be selected.
  void SelectRow(int row);
  // A cell of the id column or of a hidden column cannot be selected.
  bool CanSelectCell(int col) const;
  // "1" in column 0: the row's connection is active.
  bool RowActive(int row) const;

  // --- Writing back and saving ---
  // Puts the text into the cell, takes it into the row's connection and saves that
  // connection under its row.
  void SetEditText(int col, int row, const QString& text);
  // The editor changed a registered connection: its row is rewritten and it is saved.
  void ConnectionEdited(TDb& db);
  // Writes every data row back into its connection and stores each under its row,
  // "db"/"count" and nothing of rows beyond the list, with one write of the file.
  void SaveDatabaseGridToConf();

  // --- Switching on and off by dragging over column 0 ---
  // A press on a data row of column 0: MouseSwitch becomes the opposite of the row's
  // value and is applied to it.
  void SwitchPress(int row);
  // The pointer passes a row of column 0 while the button is down: the value is applied
  // when the row differs (and only then is its connection saved).
  void SwitchOver(int row);
  // The button is released or the pointer left the grid.
  void SwitchRelease() { mouseSwitch_.clear(); }
  const QString& MouseSwitch() const { return mouseSwitch_; }

  // --- Sorting, searching ---
  // Sorts the data rows by a column as text, saves the grid and selects again the row of
  // the connection that was selected.
  void SortByColumn(int col);
  // Looks the text up case-insensitively as a substring, column by column from column 1
  // (the password column skipped), row by row; the first hit becomes current. False when
  // nothing matched or the text is empty.
  bool SearchDatabases(const QString& text);

  // --- Commands ---
  // A new connection (from the new-connection dialog): saved, appended as the last row,
  // selected, registered; the grid is saved. Returns the registered record.
  TDb* AddConnection(std::unique_ptr<TDb> db);
  // "Copy record": a copy of the selected connection named name + " - copy" with a new id,
  // appended and selected. nullptr without a selection.
  TDb* CopyRecord();
  // "Delete record": asks "Delete row " + name + "?"; on yes removes the row, the
  // connection, its keys and its stored password, and saves the grid. The record is
  // destroyed: `deletedId` (when given) receives its id.
  bool DeleteRecord(QString* deletedId = nullptr);
  // Pasting a connection string: nothing without an "id" value. A registered id updates
  // that connection (its dependency folder and mask stay unless the text has them); a new
  // id appends an inactive connection. The row is selected; returns the connection.
  TDb* DbConnStringInsert(const QString& text);

  // The text Ctrl+C copies from the current cell; none for the password column.
  std::optional<QString> CurrentCellCopyText() const;

  // --- Collapsing and expanding ---
  // Columns 2 and later get their full widths; returns the panel width wanted (the
  // visible columns + 50).
  int DatabasesGridIncrease();
  // Hides columns 3 and later and makes column 0 current; returns the width of the visible
  // columns.
  int DatabasesGridReduce();
  int VisibleColumnsWidth() const;

private:
  int AppendRow();
  void SaveConnection(TDb& db, int row);

  TDbList* registry_;
  TMConf* store_ = nullptr;
  TStringGrid grid_;
  QString mouseSwitch_;
};
