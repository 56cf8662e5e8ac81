// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/widgets/TRunDialog.h"

#include "foundation/log/TLog.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// "Stop" stays hidden until the run starts, and autoDefault is off so Enter does not press it. The
// timer is single-shot at 100 ms.
TRunDialog::TRunDialog(const QString& name, const QString& title, QWidget* parent) : QDialog(parent) {
  setObjectName(name);
  setWindowTitle(title);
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
  connect(Timer1_, &QTimer::timeout, this, &TRunDialog::Timer1Timer);
  connect(btnStop_, &QPushButton::clicked, this, &TRunDialog::btnStopClick);
}

// The timer is armed only before the run has started, so showing the dialog again never starts a
// second run. Starting from the timer lets the show finish before Run takes over.
void TRunDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!started_) Timer1_->start();
}

// started_ makes a second call, such as a direct call from a test, do nothing. When Run returns,
// QDialog::reject closes the dialog directly, bypassing the override's stop path.
void TRunDialog::Timer1Timer() {
  if (started_) return;
  started_ = true;
  Timer1_->stop();
  running_ = true;
  btnStop_->show();
  ProgressBar1_->setValue(0);
  ProgressBar2_->setValue(0);
  Run();
  running_ = false;
  QDialog::reject();
}

// Only the first press counts. The dialog closes while Run may still be on the stack; Run ends
// when it next checks StopPressed.
void TRunDialog::btnStopClick() {
  if (stopPressed_) return;
  stopPressed_ = true;
  btnStop_->hide();
  Log().AddErrorLine(QStringLiteral("Canceled by user"));
  QDialog::reject();  // the run on the stack ends at its next check; this object lives on
}

// Esc or closing the window during the run acts as "Stop"; at other times it is a plain close.
void TRunDialog::reject() {
  if (running_) btnStopClick();
  else QDialog::reject();
}

void TRunDialog::CountConnections(int count) { ProgressBar1_->setMaximum(count); }

void TRunDialog::ConnectionStarted() { ProgressBar1_->setValue(ProgressBar1_->value() + 1); }

// A new object count also resets the objects bar to 0 for the next connection's objects.
void TRunDialog::CountObjects(int count) {
  ProgressBar2_->setMaximum(count);
  ProgressBar2_->setValue(0);
}

void TRunDialog::ObjectDone() { ProgressBar2_->setValue(ProgressBar2_->value() + 1); }
