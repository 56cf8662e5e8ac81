// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The backup dialog "Backuping", made for one run: two progress bars (connections,
// objects) and "Stop", hidden until the run starts. The run starts once, from a 100 ms
// timer armed when the dialog is first shown; the dialog closes at its end.
#include <QDate>
#include <QDialog>

class QProgressBar;
class QPushButton;
class QTimer;
class TConnectionList;

class TbackupForm : public QDialog {
  Q_OBJECT
public:
  TbackupForm(TConnectionList& list, const QString& backupDir, const QDate& date, QWidget* parent = nullptr);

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

private:
  TConnectionList& list_;
  QString backupDir_;
  QDate date_;
  QProgressBar* ProgressBar1_ = nullptr;
  QProgressBar* ProgressBar2_ = nullptr;
  QPushButton* btnStop_ = nullptr;
  QTimer* Timer1_ = nullptr;
  bool started_ = false;
  bool running_ = false;
  bool stopPressed_ = false;
};

// Runs one backup of the list's active connections in a modal "Backuping" dialog, dated
// by the clock seam. Returns when the run has ended.
void RunBackupDialog(TConnectionList& list, const QString& backupDir, QWidget* parent);
