// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Create new constraint": a foreign key from the table to a reference table, real (ALTER
// TABLE, confirmed in the run dialog) or virtual (written into the program's own key
// tables). The pairing grid's cells are chosen with a drop-down laid over the current cell.
// Shown through the dialog seam; Execute tells whether a key was written, and the caller
// reloads then.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TDb;
class TStringGrid;
class TStringGridView;

class TnewFk : public QDialog {
  Q_OBJECT
public:
  explicit TnewFk(QWidget* parent = nullptr);
  ~TnewFk() override;

  // The table that gets the key, its columns and the reference choices; `fake` checks the
  // virtual-key box, `fakeEnabled` lets the user change it.
  void Prepare(TDb& db, const QString& table, const QStringList& columns, const QStringList& refTables, bool fake, bool fakeEnabled);
  // Shows the dialog modally; true when a key was made (the caller reloads then).
  bool ShowWithoutAutoCreate();
  bool ShowWithAutoCreate();

  // The reference-table change, the virtual-key toggle, a choice in the cell editor and
  // "Run it" (which keeps the dialog open with a message when no complete pair is there).
  void refTablesChange();
  void cbFakeClick();
  void ChooseInEditor(int index);
  void OKBtnClick();
  // The cell editor over the current cell (hidden on the header).
  void SelectCell(int col, int row);
  // A click on a cell: the cell editor over it with its list open, so one click chooses.
  void OpenCellEditor(int col, int row);

  QLabel* lblTable = nullptr;
  QComboBox* refTables = nullptr;
  QComboBox* onDelete = nullptr;
  QWidget* onDeletePanel = nullptr;
  QToolButton* btnFakeInfo = nullptr;
  QCheckBox* cbFake = nullptr;
  TStringGridView* grid = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QCheckBox* cbAutoCreate = nullptr;
  QPushButton* btnRunIt = nullptr;
  QStringList Colulms;
  QStringList ColulmsRef;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The cell editor opens once the grid has its place on the screen.
  void showEvent(QShowEvent* event) override;

private:
  bool Show(bool autoCreate);
  void GenerateGridColumns();
  TStringGrid& Cells() const;

  TDb* db_ = nullptr;
  QString table_;
  bool changed_ = false;
};
