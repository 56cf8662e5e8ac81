// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's status bar: three panels; 0 and 1 are 200 px wide, 2 takes the rest.
#include <QStatusBar>

class QLabel;
class QProgressBar;
class QToolButton;

class TMainStatusBar : public QStatusBar {
  Q_OBJECT
public:
  static constexpr int kPanelCount = 3;
  static constexpr int kPanelWidth = 200;

  explicit TMainStatusBar(QWidget* parent = nullptr);

  void SetPanel(int index, const QString& text);
  QString Panel(int index) const;
  void ClearPanels();

  // The background reading of the schema's foreign keys: a small progress with Cancel at
  // the bar's right end, shown while it runs (total 0: not yet known).
  void ShowKeyProgress(int done, int total);
  void HideKeyProgress();
  bool KeyProgressShown() const;

signals:
  void keyLoadCancelClicked();

private:
  QLabel* panels_[kPanelCount] = {};
  QLabel* labKeyLoad_ = nullptr;
  QProgressBar* keyLoadBar_ = nullptr;
  QToolButton* btnKeyLoadCancel_ = nullptr;
};
