// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/widgets/TbackupForm.h"

#include "foundation/log/TLog.h"
#include "maintenance/BackupConnections.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/TBackupRun.h"
#include "platform/Platform.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TbackupForm::TbackupForm(TConnectionList& list, const QString& backupDir, const QDate& date, QWidget* parent)
    : QDialog(parent), list_(list), backupDir_(backupDir), date_(date) {
  setObjectName(QStringLiteral("backupForm"));
  setWindowTitle(QStringLiteral("Backuping"));
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1_->setAccessibleName(QStringLiteral("Connections"));
  ProgressBar2_ = new QProgressBar(this);
  ProgressBar2_->setObjectName(QStringLiteral("ProgressBar2"));
  ProgressBar2_->setAccessibleName(QStringLiteral("Objects"));
  btnStop_ = new QPushButton(QStringLiteral("Stop"), this);
  btnStop_->setObjectName(QStringLiteral("btnStop"));
  btnStop_->setAutoDefault(false);
  btnStop_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ProgressBar1_);
  layout->addWidget(ProgressBar2_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnStop_);
  layout->addLayout(buttons);
  resize(420, 120);
  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setInterval(100);
  Timer1_->setSingleShot(true);
  connect(Timer1_, &QTimer::timeout, this, &TbackupForm::Timer1Timer);
  connect(btnStop_, &QPushButton::clicked, this, &TbackupForm::btnStopClick);
}

void TbackupForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!started_) Timer1_->start();
}

void TbackupForm::Timer1Timer() {
  if (started_) return;
  started_ = true;
  Timer1_->stop();
  running_ = true;
  btnStop_->show();
  ProgressBar1_->setValue(0);
  ProgressBar2_->setValue(0);
  TBackupRun run(backupDir_, date_);
  run.stopRequested = [this] { return stopPressed_; };
  run.objectsCounted = [this](int count) {
    ProgressBar2_->setMaximum(count);
    ProgressBar2_->setValue(0);
  };
  run.objectDone = [this] { ProgressBar2_->setValue(ProgressBar2_->value() + 1); };
  TBackupProgress progress;
  progress.connectionsCounted = [this](int count) { ProgressBar1_->setMaximum(count); };
  progress.connectionStarted = [this] { ProgressBar1_->setValue(ProgressBar1_->value() + 1); };
  RunBackups(list_, run, progress);
  running_ = false;
  DropAllBackups();
  QDialog::reject();
}

void TbackupForm::btnStopClick() {
  if (stopPressed_) return;
  stopPressed_ = true;
  btnStop_->hide();
  Log().AddErrorLine(QStringLiteral("Canceled by user"));
  QDialog::reject();  // the run on the stack ends at its next check; this object lives on
}

void TbackupForm::reject() {
  if (running_) btnStopClick();
  else QDialog::reject();
}

void RunBackupDialog(TConnectionList& list, const QString& backupDir, QWidget* parent) {
  TbackupForm form(list, backupDir, Platform().clock().now().date(), parent);
  Platform().dialogs().execModal(&form);
}
