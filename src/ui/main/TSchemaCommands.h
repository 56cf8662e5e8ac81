#pragma once
// The commands that change the schema of the selected database from the schema browser:
// tables (create, rename, comment, drop), columns (add, edit, drop, primary key, duplicate
// finder), indexes and constraints. Each builds its statement, confirms it in the run
// dialog (TrunSql::showQuestion), then drops the catalog caches it made stale and reloads
// the window.
#include <QObject>
#include <QString>
#include <functional>

class TDb;
class TMain;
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
  void AddIndex();
  void DropIndex();
  void DropConstraint();
  // "Add constraint" and "Add new": the constraint dialog without automatic creation.
  void AddConstraint();
  // "Add column with constraint": the dialog also creates the referencing columns.
  void AddColumnWithConstraint();
  void RenameRoutine();
  void DropRoutine();

  TnewColumn& ColumnDialog();
  TnewIndex& IndexDialog();
  TnewFk& FkDialog();

private:
  // The selected connection and table, or nothing (then the command does nothing).
  bool Selected(TDb*& db, TTable*& table, bool tablesOnly);
  // The caches of the table list, columns, indexes and keys go; the table selection runs,
  // and the database selection too when `window`. The table `select`, when it is there, is
  // selected after.
  void Reload(bool window, const QString& select = QString());
  // The index and column caches go, the table selection runs and "Indexes" shows.
  void ReloadIndexes();

  TMain& main_;
  TnewColumn* columnDialog_ = nullptr;
  TnewIndex* indexDialog_ = nullptr;
  TnewFk* fkDialog_ = nullptr;
};
