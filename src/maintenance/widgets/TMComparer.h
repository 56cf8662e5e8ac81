// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line comparer: two texts side by side with their line numbers, differences coloured
// (see LineCompare.h), and buttons that step to the next or previous difference. Shown
// maximised and modally; made once and reused.
#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QToolBar;
class TStringGrid;
class TStringGridView;

class TMComparer : public QDialog {
  Q_OBJECT
public:
  explicit TMComparer(QWidget* parent = nullptr);

  // Fills the grid with the comparison and goes to its first difference.
  void LoadStringLists(const QString& leftName, const QStringList& left, const QStringList& right,
                       const QString& rightName);

  // The next or previous difference from the one shown last; nothing when there is none.
  void NextDifference();
  void PreviousDifference();

  TStringGrid& Grid() const;
  TStringGridView* GridView() const { return SG_; }
  QCheckBox* HideWhitespace() const { return cbHideWhitespace_; }
  QAction* NextAction() const { return actNext_; }
  QAction* PreviousAction() const { return actPrevious_; }
  // The row of the difference shown last (0 before any).
  int DifferenceRow() const { return differenceRow_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void ShowDifference(int row);
  void FitColumns();
  bool HidesWhitespace() const;

  QToolBar* toolBar_ = nullptr;
  QAction* actNext_ = nullptr;
  QAction* actPrevious_ = nullptr;
  QCheckBox* cbHideWhitespace_ = nullptr;
  TStringGridView* SG_ = nullptr;
  int differenceRow_ = 0;
};
