// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Functions" page (`tsFunctions`): the routine search box and the routines grid on the
// left, the selected routine's definition on the right. Grid row r shows routine r-1 of the
// connection's routine list; the search hides rows and never removes them.
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;
class TDb;
class TFunction;
class TStringGrid;
class TStringGridView;
class TsqlMemo2;

class TFunctionsPage : public QWidget {
  Q_OBJECT
public:
  QToolButton* CopyListButton() const { return tbFunctionCopy_; }
  explicit TFunctionsPage(QWidget* parent = nullptr);

  TStringGrid& Grid() const;
  TStringGridView* GridView() const { return FunctionsGrid_; }
  QLineEdit* SearchBox() const { return edtSearchFunction_; }
  TsqlMemo2* Editor() const { return SqlFunction_; }
  // The search box, the grid and its buttons (`pnlFunctions`), hidden while dependencies show.
  QWidget* ListPanel() const { return pnlFunctions_; }
  QPushButton* ReloadButton() const { return btnReload_; }
  QPushButton* SaveButton() const { return btnSave_; }
  // The "FN", "PR" and "TR" toggles: on while their caption is bold.
  QToolButton* FunctionsToggle() const { return btnFncFn_; }
  QToolButton* ProceduresToggle() const { return btnFncPr_; }
  QToolButton* TriggersToggle() const { return btnFncTr_; }
  // The editor and its buttons show while a routine is selected.
  bool EditorShown() const;

  // Whether the grid holds the routine list of the current connection.
  bool Loaded() const { return loaded_; }
  // Forgets the previous connection's routines: one empty row, no editor.
  void Clear();
  // Clear, with the grid hidden too: the routine list cannot be had.
  void ShowNoList();
  // Fills the grid from `db`'s routine list (loading it when needed): the search box is
  // emptied, the grid shows only when there is at least one routine, then the search runs.
  // Without a list (a failed load) the grid and the editor are hidden. Returns the names.
  QStringList Load(TDb& db);
  // Runs the search of the search box, the toggles and favourites-only again; returns the
  // rows shown.
  int Filter();
  // The header cell of the marker column flips favourites-only for the connection; a data
  // row's marker cell flips (and stores) that routine's favourite mark.
  void FavouritesHeaderClick();
  void FavouriteClick(int row);
  int Found() const { return found_; }
  // The routine of the current row: none unless `db`'s routine list is loaded, the grid
  // holds it and the row is a visible data row.
  TFunction* SelectedFunction(TDb* db) const;
  // Shows `definition` (trimmed) in the editor, which the user may edit, or hides the editor
  // when there is no routine.
  void ShowDefinition(const TFunction* function, const QString& definition);
  // A double click on a routine runs the hook (nothing while it has none).
  void SetDoubleClickHook(const std::function<void()>& hook) { doubleClick_ = hook; }

signals:
  // The copy-the-list button.
  void copyListRequested();
  // The current row of the routines grid changed, or "Reload" was pressed.
  void functionSelected();
  // "Save" under the routine editor.
  void saveRequested();
  // Ctrl+V in the routines grid.
  void pasteRequested();
  // The search ran (also after a toggle or a favourites click); `found` rows are shown.
  void searched(int found);

private:
  std::function<void()> doubleClick_;
  QWidget* pnlFunctions_;
  QLineEdit* edtSearchFunction_;
  TStringGridView* FunctionsGrid_;
  TsqlMemo2* SqlFunction_;
  QPushButton* btnReload_;
  QPushButton* btnSave_;
  QWidget* pnlEditor_;
  QToolButton* btnFncFn_;
  QToolButton* btnFncPr_;
  QToolButton* btnFncTr_;
  QToolButton* tbFunctionCopy_;
  TDb* db_ = nullptr;  // the connection whose routines the grid holds
  int count_ = 0;  // routines in the grid
  int found_ = 0;
  bool loaded_ = false;
  bool filling_ = false;
};
