// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that change the schema of the selected database from the schema browser:
// tables (create, rename, comment, drop), columns (add, edit, drop, primary key, duplicate
// finder), indexes, constraints and routines. Each builds its statement, confirms it in the
// run dialog (TrunSql::showQuestion), then drops the catalog caches it made stale and
// reloads the window. The commands of each area live in a file of their own:
// TSchemaTableCommands.cpp, TSchemaKeyCommands.cpp and TSchemaRoutineCommands.cpp.
#include <QObject>
#include <QString>
#include <functional>

class TDb;
class TMain;
class TStringGrid;
class TTable;
class TnewColumn;
class TnewFk;
class TnewIndex;

class TSchemaCommands : public QObject {
  Q_OBJECT
public:
  explicit TSchemaCommands(TMain& main);
  ~TSchemaCommands() override;

  // Hands the commands to the schema browser's menus, buttons and clicks.
  void Install();

  // Hand-offs to the assistant. Their buttons stay hidden while a hook is unset.
  void SetCreateTablesByAiHook(const std::function<void()>& hook);
  void SetAddNewByAiHook(const std::function<void()>& hook);

  // --- Tables and columns ---
  void CreateTable();
  void RenameTable();
  void DropTable();
  void EditComment();
  void AddColumn();
  void EditColumn(const QString& column);
  void DropColumn();
  void AddPrimaryKey();
  void DeletePrimaryKey();
  void FindDuplicates();

  // --- Indexes and keys ---
  void AddIndex();
  void DropIndex();
  // A real key on SQLite goes by rebuilding the table without it.
  void DropConstraint();
  // "Add constraint" and "Add new": the constraint dialog without automatic creation.
  void AddConstraint();
  // "Add column with constraint": the dialog also creates the referencing columns.
  void AddColumnWithConstraint();
  // "Constraint - swap tables": the dialog for the reverse of the key in the current row of
  // the incoming keys grid (`incoming`) or of the outgoing one.
  void SwapTables(bool incoming);

  // --- Routines ---
  void RenameRoutine();
  void DropRoutine();
  // "Exec": a procedure's or function's call text in a new query tab; for a trigger, its
  // table's "Triggers" page with the trigger's row current.
  void ExecRoutine();
  // A double click in the triggers grid: the trigger of the current row on the "Functions"
  // page, the selected table's name highlighted in its text.
  void OpenTrigger();

  TnewColumn& ColumnDialog();
  TnewIndex& IndexDialog();
  TnewFk& FkDialog();

private:
  // The selected connection and table, or nothing (then the command does nothing).
  bool Selected(TDb*& db, TTable*& table, bool tablesOnly);
  // The selected connection and table and the text in column `col` of `grid`'s current data
  // row; false (the command does nothing) when any of them is missing.
  bool SelectedRow(const TStringGrid& grid, int col, TDb*& db, TTable*& table, QString& cell);
  // The same for the column of the columns grid's current row (a catalog column).
  bool SelectedColumn(TDb*& db, TTable*& table, QString& column, bool tablesOnly);
  // The caches of the table list, columns, indexes and keys go; the table selection runs,
  // and the database selection too when `window`. The table `select`, when it is there, is
  // selected after.
  void Reload(bool window, const QString& select = QString());
  // The index and column caches go, the table selection runs and "Indexes" shows.
  void ReloadIndexes();
  // A trigger's table on the "Tables" page (found ignoring case, with the table search
  // cleared), its "Triggers" page current and the trigger's row selected.
  void GoToTrigger(const QString& table, const QString& trigger);

  TMain& main_;
  TnewColumn* columnDialog_ = nullptr;
  TnewIndex* indexDialog_ = nullptr;
  TnewFk* fkDialog_ = nullptr;
  bool swapIncoming_ = false;  // the keys grid whose menu opened last
};
