// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one step of a transfer (one request to the relay) came to.
#include <QString>

struct TRelayAnswer;

enum class TStepOutcome {
  Done,        // the step went through
  Failed,      // "Error: " + error is to be shown
  Unreadable,  // the answer is not what the relay sends: `error`, then the raw `answer`
  Cancelled,   // the dialog was closed meanwhile: nothing follows
};

struct TTransferStep {
  TStepOutcome outcome = TStepOutcome::Done;
  QString error;
  QString answer;         // the raw answer, cut to a readable length, for Unreadable
  int progress = -1;      // the other side's progress read from the answer; -1: none
  bool finished = false;  // the last line went (sending) or came (receiving)
  bool waiting = false;   // receiving: the line is not there yet, ask again
  bool Ok() const { return outcome == TStepOutcome::Done; }
};

// A request that did not come through: Cancelled or Failed with its error.
TTransferStep NotAnswered(const TRelayAnswer& answer);
// An answer that does not read: the error and the raw answer, cut to a readable length.
TTransferStep UnreadableAnswer(const QString& error, const QString& answer);
