// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The detached data window ("Data", maximised): the data page's panel with the master and
// detail grids moves in here while the window shows and goes back to its place when it
// closes. Activating the window fits the grids' column widths.
#include <QDialog>
#include <QPointer>
#include <functional>

class QVBoxLayout;

class TdataForm : public QDialog {
  Q_OBJECT
public:
  explicit TdataForm(QWidget* parent = nullptr);

  // Moves `panel` here, titles the window with the table name and shows it modally
  // (through the dialog seam); the panel is back in its place when this returns.
  void ShowPanel(QWidget* panel, const QString& tableName);
  // Moves the panel back to where it came from (nothing when it is not here).
  void RestorePanel();
  bool HoldsPanel() const { return !panel_.isNull(); }

  // Fits the column widths of the grids (set by the data page).
  std::function<void()> fitWidths;

protected:
  bool event(QEvent* event) override;

private:
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> panel_;
  QPointer<QWidget> home_;
  int homeIndex_ = -1;
};
