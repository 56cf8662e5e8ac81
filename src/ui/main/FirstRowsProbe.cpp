// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FirstRowsProbe.h"

#include "foundation/log/StartupTrace.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

void TFirstRowsProbe::Watch(QWidget* viewport, std::function<bool()> hasRows) {
  // Without a running trace no filter is made. The probe is a child of the viewport, so it goes
  // away with it.
  if (StartupTraceRunning()) viewport->installEventFilter(new TFirstRowsProbe(viewport, std::move(hasRows)));
}

TFirstRowsProbe::TFirstRowsProbe(QWidget* viewport, std::function<bool()> hasRows)
    : QObject(viewport), hasRows_(std::move(hasRows)) {}

bool TFirstRowsProbe::eventFilter(QObject* watched, QEvent* event) {
  // ending_ stops later paints from queueing a second end while the first one waits on the timer.
  if (event->type() == QEvent::Paint && !ending_ && hasRows_()) {
    ending_ = true;
    // The paint runs after this filter: the trace ends once it is done.
    QTimer::singleShot(0, this, [this] {
      EndStartupTrace();
      // Deleting the probe also removes it as the viewport's event filter.
      deleteLater();
    });
  }
  // The event is never consumed, so the viewport paints as usual.
  return QObject::eventFilter(watched, event);
}
