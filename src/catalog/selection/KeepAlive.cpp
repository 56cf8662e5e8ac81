// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/KeepAlive.h"

#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TSql.h"

#include <QTimer>

TKeepAlive::TKeepAlive(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setObjectName(QStringLiteral("TimerPing"));
  timer_->setInterval(kIntervalMs);
  connect(timer_, &QTimer::timeout, this, &TKeepAlive::Ping);
}

void TKeepAlive::Start() { timer_->start(); }

void TKeepAlive::Stop() { timer_->stop(); }

bool TKeepAlive::Running() const { return timer_->isActive(); }

bool TKeepAlive::Ping() {
  // A statement that runs now keeps the connection busy anyway; this turn is skipped.
  if (StatementRunning()) return false;
  if (!condition_ || !condition_()) return false;
  const bool wasRunning = timer_->isActive();
  timer_->stop();
  bool answered = false;
  try {
    TSql own(sql.Connection());
    ISqlRunner& runner = runner_ ? *runner_ : own;
    runner.SetText(QStringLiteral("select 1"));
    runner.OpenWithoutLog();
    runner.Close();
    answered = true;
  } catch (...) {  // a lost connection shows on the user's next statement
    answered = false;
  }
  if (wasRunning) timer_->start();
  return answered;
}
