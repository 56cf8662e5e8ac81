// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two dialogs of a transfer to another computer share: requests to the relay that
// end as soon as the dialog closes, the wait cursor while a transfer runs, the step timers
// stopped on closing, and how a failed step is told.
#include "query/transfer/TTransferRelay.h"
#include "query/transfer/TTransferStep.h"

#include <QDialog>
#include <initializer_list>

class QTimer;

class TTransferDialog : public QDialog {
  Q_OBJECT
public:
  explicit TTransferDialog(QWidget* parent = nullptr);
  ~TTransferDialog() override;

  // Closing stops the timers, gives up a pending request and restores the cursor; no
  // request, box or timer follows.
  void done(int result) override;
  // True from closing until the next start.
  bool Closing() const { return closing_; }

  // The longest one request may take in all (tests shorten it).
  int requestLimitMs = TTransferRelay::kTotalLimitMs;

protected:
  // Ready for a new transfer; then the dialog is shown modally and its result returned.
  int ShowModal();
  // The relay, its requests given up once the dialog closes.
  TTransferRelay Relay() const;
  void SetTimers(std::initializer_list<QTimer*> timers);
  void StopTimers();
  void SetWaitCursor(bool on);
  // Timers off, cursor back, "Error: " + the error and the raw answer shown (each when
  // there is one).
  void ShowFailure(const TTransferStep& step);

private:
  QList<QTimer*> timers_;
  bool closing_ = false;
  bool waitCursor_ = false;
};
