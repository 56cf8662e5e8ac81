#pragma once
// The "Functions" page (`tsFunctions`): the routine search box and the routines grid on the
// left, the selected routine's definition on the right. Grid row r shows routine r-1 of the
// connection's routine list; the search hides rows and never removes them.
#include <QWidget>

class QLineEdit;
class QPushButton;
class TDb;
class TFunction;
class TStringGrid;
class TStringGridView;
class TsqlMemo2;

class TFunctionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TFunctionsPage(QWidget* parent = nullptr);

  TStringGrid& Grid() const;
  TStringGridView* GridView() const { return FunctionsGrid_; }
  QLineEdit* SearchBox() const { return edtSearchFunction_; }
  TsqlMemo2* Editor() const { return SqlFunction_; }
  QPushButton* ReloadButton() const { return btnReload_; }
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
  // Runs the search of the search box again; returns the rows shown.
  int Filter();
  int Found() const { return found_; }
  // The routine of the current row: none unless `db`'s routine list is loaded, the grid
  // holds it and the row is a visible data row.
  TFunction* SelectedFunction(TDb* db) const;
  // Shows `definition` (trimmed) in the editor, or hides the editor when there is no routine.
  void ShowDefinition(const TFunction* function, const QString& definition);

signals:
  // The current row of the routines grid changed, or "Reload" was pressed.
  void functionSelected();
  // The search ran; `found` rows are shown.
  void searched(int found);

private:
  QLineEdit* edtSearchFunction_;
  TStringGridView* FunctionsGrid_;
  TsqlMemo2* SqlFunction_;
  QPushButton* btnReload_;
  QWidget* pnlEditor_;
  int count_ = 0;  // routines in the grid
  int found_ = 0;
  bool loaded_ = false;
  bool filling_ = false;
};
