// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends the start-up trace once a grid has painted rows: watches the grid's viewport for its
// first paint while `hasRows` says rows are there, and notes the end once that paint is done.
#include <QObject>
#include <functional>

class QWidget;

class TFirstRowsProbe : public QObject {
public:
  // Watches `viewport` (and is owned by it) while the start-up trace runs; does nothing else.
  static void Watch(QWidget* viewport, std::function<bool()> hasRows);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TFirstRowsProbe(QWidget* viewport, std::function<bool()> hasRows);
  std::function<bool()> hasRows_;
  bool ending_ = false;
};
