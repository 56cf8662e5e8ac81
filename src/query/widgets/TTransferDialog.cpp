// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/TTransferDialog.h"

#include "foundation/Dialogs.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QTimer>

// Removes the title-bar help button.
TTransferDialog::TTransferDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

// Restores the cursor if a transfer left the wait cursor on.
TTransferDialog::~TTransferDialog() { SetWaitCursor(false); }

// closing_ is set first because the relay's callback from Relay() reads it, so a request still
// running gives up; then the timers stop and the cursor returns.
void TTransferDialog::done(int result) {
  closing_ = true;
  StopTimers();
  SetWaitCursor(false);
  QDialog::done(result);
}

// Clears the closed flag and the old result, so a reused dialog starts anew.
int TTransferDialog::ShowModal() {
  closing_ = false;
  setResult(0);
  return Platform().dialogs().execModal(this);
}

// The callback captures this, so the relay reads closing_ of this dialog.
TTransferRelay TTransferDialog::Relay() const {
  TTransferRelay relay([this] { return closing_; });
  relay.totalLimitMs = requestLimitMs;
  return relay;
}

void TTransferDialog::SetTimers(std::initializer_list<QTimer*> timers) { timers_ = timers; }

void TTransferDialog::StopTimers() {
  for (QTimer* timer : timers_) timer->stop();
}

// The flag keeps override and restore paired: Qt stacks override cursors, so a second "on" would
// otherwise need two restores.
void TTransferDialog::SetWaitCursor(bool on) {
  if (on == waitCursor_) return;
  waitCursor_ = on;
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

// When both are present, the error and then the raw answer are each shown.
void TTransferDialog::ShowFailure(const TTransferStep& step) {
  StopTimers();
  SetWaitCursor(false);
  if (!step.error.isEmpty()) DlgChyba(QStringLiteral("Error: ") + step.error);
  if (!step.answer.isEmpty()) DlgChyba(step.answer);
}
