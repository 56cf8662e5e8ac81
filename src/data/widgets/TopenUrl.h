// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address opener: the addresses to open, a progress bar, a speed slider, "Pause" /
// "Continue" and "Stop". A timer ticks the run (TUrlOpenRun) with the clock seam's time and
// closes the window after the last address. Shown modally through the dialog seam.
#include "data/edit/UrlOpenRun.h"

#include <QDialog>
#include <memory>

class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

class TopenUrl : public QDialog {
  Q_OBJECT
public:
  explicit TopenUrl(QWidget* parent = nullptr);
  ~TopenUrl() override;

  // Opens the addresses one by one while the window shows.
  void Run(const QStringList& addresses);
  // One step of the timer: opens what is due, moves the selection and the progress bar,
  // closes after the last address.
  void Step();
  void PauseClick();
  void StopClick();
  TUrlOpenRun* CurrentRun() const { return run_.get(); }

  QListWidget* list = nullptr;
  QProgressBar* progress = nullptr;
  QSlider* speed = nullptr;
  QPushButton* btnPause = nullptr;
  QPushButton* btnStop = nullptr;
  QTimer* timer = nullptr;

private:
  std::unique_ptr<TUrlOpenRun> run_;
};
