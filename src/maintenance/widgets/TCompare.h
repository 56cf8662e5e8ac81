// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Compare": the tables of two registered connections side by side with their sizes and,
// with "compare structure", whether their creation scripts differ in length. A double
// click on a "difference" row shows both scripts in the line comparer. Made once and
// reused; each showing fills the lists again.
#include "maintenance/DatabaseCompare.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TConnectionList;
class TMComparer;
class TStringGrid;
class TStringGridView;

class TCompare : public QDialog {
  Q_OBJECT
public:
  // `selectRow` makes a row of the connections grid current and runs the main window's
  // database selection on it, also when it is current already.
  TCompare(TConnectionList& list, TDatabaseCompare::TSelectRow selectRow, QWidget* parent = nullptr);
  ~TCompare() override;

  // Both lists in grid order, the first one on the current row, the second without a
  // choice; the grid hidden.
  void FormShow();
  // Compares the two chosen connections (nothing until both lists have a choice).
  void RefreshTables();
  // The grid as text on the clipboard.
  void btnCopyClick();
  // A "difference" row: both creation scripts in the line comparer, shown modally.
  void TablesGridDblClick(int row);
  void TablesGridHeaderClick(int col);

  QComboBox* Db1() const { return cbDb1_; }
  QComboBox* Db2() const { return cbDb2_; }
  QCheckBox* Structure() const { return cbStructure_; }
  QPushButton* CopyButton() const { return btnCopy_; }
  TStringGridView* TablesGridView() const { return TablesGrid_; }
  TStringGrid& TablesGrid() const;
  QProgressBar* ProgressBar() const { return ProgressBar1_; }
  TMComparer* Comparer() const { return comparer_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  TConnectionList& list_;
  TDatabaseCompare compare_;
  QLabel* lblCompare_ = nullptr;
  QComboBox* cbDb1_ = nullptr;
  QComboBox* cbDb2_ = nullptr;
  QCheckBox* cbStructure_ = nullptr;
  QPushButton* btnCopy_ = nullptr;
  TStringGridView* TablesGrid_ = nullptr;
  QProgressBar* ProgressBar1_ = nullptr;
  TMComparer* comparer_ = nullptr;
};
