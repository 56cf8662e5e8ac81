// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/FirstRowsOffer.h"

#include "data/TData.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/TSqlResult.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

// Shared between the object and every queued callback, so a callback that runs after the object is
// destroyed still has valid state and finds live false.
struct TFirstRowsOffer::TState {
  bool live = true;  // window's thread only
  ISqlRunner* runner = nullptr;
  QPointer<TData> data;
  TShown shown;
};

TFirstRowsOffer::TFirstRowsOffer(ISqlRunner& runner, TData& data, TShown shown) : runner_(runner) {
  auto state = std::make_shared<TState>();
  state->runner = &runner;
  state->data = &data;
  state->shown = std::move(shown);
  state_ = state;
  QPointer<QCoreApplication> app = QCoreApplication::instance();
  // Runs on the database thread: the rows so far are copied there, and showing them is queued to
  // the application object's thread. A null app skips both.
  runner.SetRowsOffer([state, app](const TSqlResult& rowsSoFar) {
    if (app.isNull()) return;
    auto rows = std::make_shared<TSqlResult>(rowsSoFar.CopyOfFirstRows(rowsSoFar.RowCount()));
    QMetaObject::invokeMethod(
        app.data(),
        [state, rows] {
          // An ended offer, or a grid deleted in the meantime (null QPointer), drops the copied
          // rows.
          if (!state->live || state->data.isNull()) return;
          const qint64 count = rows->RowCount();
          state->data->ShowFirstRows(std::move(*rows), state->runner->Text());
          if (state->shown) state->shown(count);
        },
        Qt::QueuedConnection);
  });
}

// Clearing live stops callbacks that are already queued; SetRowsOffer(nullptr) stops new offers.
TFirstRowsOffer::~TFirstRowsOffer() {
  state_->live = false;
  runner_.SetRowsOffer(nullptr);
}
