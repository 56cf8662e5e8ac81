// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's status bar: three panels; 0 and 1 are 200 px wide, 2 takes the rest.
#include <QStatusBar>

class QLabel;

class TMainStatusBar : public QStatusBar {
  Q_OBJECT
public:
  static constexpr int kPanelCount = 3;
  static constexpr int kPanelWidth = 200;

  explicit TMainStatusBar(QWidget* parent = nullptr);

  void SetPanel(int index, const QString& text);
  QString Panel(int index) const;
  void ClearPanels();

private:
  QLabel* panels_[kPanelCount] = {};
};
