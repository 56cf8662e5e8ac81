// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/transfer/TTransferStep.h"

#include "query/transfer/TTransferRelay.h"

TTransferStep NotAnswered(const TRelayAnswer& answer) {
  TTransferStep step;
  // Every outcome other than Cancelled becomes Failed.
  step.outcome = answer.outcome == TRelayOutcome::Cancelled ? TStepOutcome::Cancelled : TStepOutcome::Failed;
  step.error = answer.error;
  return step;
}

TTransferStep UnreadableAnswer(const QString& error, const QString& answer) {
  TTransferStep step;
  step.outcome = TStepOutcome::Unreadable;
  step.error = error;
  // A blank answer is replaced by a fixed message; any other answer is trimmed and cut by
  // ReadableAnswer.
  step.answer = answer.trimmed().isEmpty() ? QStringLiteral("The relay's answer is empty.") : ReadableAnswer(answer);
  return step;
}
