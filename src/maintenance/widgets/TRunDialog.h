// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A maintenance run's dialog: two progress bars (connections, objects) and "Stop", hidden
// until the run starts. The run starts once, from a 100 ms timer armed when the dialog is
// first shown; the dialog closes at its end.
#include <QDialog>

class QProgressBar;
class QPushButton;
class QTimer;

class TRunDialog : public QDialog {
  Q_OBJECT
public:
  TRunDialog(const QString& name, const QString& title, QWidget* parent = nullptr);

  // The run (the timer's step); also called directly by tests.
  void Timer1Timer();
  // "Stop": hides itself, logs "Canceled by user" and closes the dialog; the run notices
  // at its next check and ends.
  void btnStopClick();

  bool Running() const { return running_; }
  bool StopPressed() const { return stopPressed_; }
  QProgressBar* ConnectionsBar() const { return ProgressBar1_; }
  QProgressBar* ObjectsBar() const { return ProgressBar2_; }
  QPushButton* StopButton() const { return btnStop_; }

  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;
  // The run itself, with both bars at 0 and "Stop" showing.
  virtual void Run() = 0;
  // Bar steps for the run's progress.
  void CountConnections(int count);
  void ConnectionStarted();
  void CountObjects(int count);
  void ObjectDone();

private:
  QProgressBar* ProgressBar1_ = nullptr;
  QProgressBar* ProgressBar2_ = nullptr;
  QPushButton* btnStop_ = nullptr;
  QTimer* Timer1_ = nullptr;
  bool started_ = false;
  bool running_ = false;
  bool stopPressed_ = false;
};
