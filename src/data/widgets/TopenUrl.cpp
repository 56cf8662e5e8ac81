// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/TopenUrl.h"

#include "foundation/log/TLog.h"
#include "platform/Platform.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Period of the timer that drives the run, in milliseconds.
constexpr int kTickMs = 100;
}

TopenUrl::TopenUrl(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("openUrl"));
  setWindowTitle(QStringLiteral("Open web pages"));
  list = new QListWidget(this);
  list->setObjectName(QStringLiteral("list"));
  list->setAccessibleName(QStringLiteral("Web pages"));
  progress = new QProgressBar(this);
  progress->setObjectName(QStringLiteral("progress"));
  speed = new QSlider(Qt::Horizontal, this);
  speed->setObjectName(QStringLiteral("speed"));
  speed->setAccessibleName(QStringLiteral("Speed"));
  // The slider position is forwarded to the run as its speed, within 1..maxSpeed.
  speed->setRange(1, TUrlOpenRun::maxSpeed);
  speed->setValue(TUrlOpenRun::startSpeed);
  btnPause = new QPushButton(QStringLiteral("Pause"), this);
  btnPause->setObjectName(QStringLiteral("btnPause"));
  btnStop = new QPushButton(QStringLiteral("Stop"), this);
  btnStop->setObjectName(QStringLiteral("btnStop"));
  timer = new QTimer(this);
  timer->setInterval(kTickMs);
  connect(timer, &QTimer::timeout, this, &TopenUrl::Step);
  connect(btnPause, &QPushButton::clicked, this, &TopenUrl::PauseClick);
  connect(btnStop, &QPushButton::clicked, this, &TopenUrl::StopClick);
  // Moving the slider does nothing when no run exists.
  connect(speed, &QSlider::valueChanged, this, [this](int position) {
    if (run_) run_->SetSpeed(position);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(speed, 1);
  buttons->addWidget(btnPause);
  buttons->addWidget(btnStop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list, 1);
  layout->addWidget(progress);
  layout->addLayout(buttons);
}

TopenUrl::~TopenUrl() = default;

void TopenUrl::Run(const QStringList& addresses) {
  // Each call starts a fresh run at the slider's current speed. The progress bar's maximum is the
  // number of addresses.
  run_ = std::make_unique<TUrlOpenRun>(addresses);
  run_->SetSpeed(speed->value());
  list->clear();
  list->addItems(addresses);
  progress->setRange(0, static_cast<int>(addresses.size()));
  progress->setValue(0);
  btnPause->setText(QStringLiteral("Pause"));
  timer->start();
  // execModal blocks; afterwards the timer is stopped and the run released, so Step, Pause and the
  // slider become no-ops.
  Platform().dialogs().execModal(this);
  timer->stop();
  run_.reset();
}

void TopenUrl::Step() {
  if (!run_) return;
  // Tick is given the monotonic clock in milliseconds. The progress bar shows how many pages have
  // been opened.
  const bool more = run_->Tick(Platform().clock().monotonicMs());
  progress->setValue(run_->Opened());
  // The list highlights the next page, capped at the last row: with 3 addresses all opened, min(3,
  // 2) gives row 2. An empty list gives row -1, so no row is highlighted.
  list->setCurrentRow(std::min(run_->Opened(), run_->Count() - 1));
  // The window closes itself once Tick reports nothing more and the run is finished.
  if (!more && run_->Finished()) {
    timer->stop();
    accept();
  }
}

void TopenUrl::PauseClick() {
  if (!run_) return;
  // While paused the timer is stopped so Step is not called. Continue is given the current time,
  // and the timer is restarted.
  if (run_->Paused()) {
    run_->Continue(Platform().clock().monotonicMs());
    btnPause->setText(QStringLiteral("Pause"));
    timer->start();
  } else {
    run_->Pause();
    timer->stop();
    btnPause->setText(QStringLiteral("Continue"));
  }
}

void TopenUrl::StopClick() {
  timer->stop();
  if (run_) run_->Stop();
  // Stopping logs an error entry and closes the window as rejected.
  Log().AddError(QStringLiteral("Canceled by user"));
  reject();
}
