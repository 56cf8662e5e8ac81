// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/TDataProfile.h"

#include "foundation/sql/StatementWait.h"

TDataProfile::TDataProfile(TWatchedData data) : data_(std::move(data)) {
  // All three sample grids start out cleared, the same as after Activate().
  for (TSampleUnit unit : {TSampleUnit::Seconds, TSampleUnit::Minutes, TSampleUnit::Hours}) ClearSamples(Samples(unit));
}

TStringGrid& TDataProfile::Samples(TSampleUnit unit) {
  switch (unit) {
    case TSampleUnit::Seconds: return seconds_;
    case TSampleUnit::Minutes: return minutes_;
    case TSampleUnit::Hours: return hours_;
  }
  // Reached only for a value outside the three named units; it falls back to the minute grid.
  return minutes_;
}

void TDataProfile::Activate() {
  memo_.clear();
  memoChange_.clear();
  for (TSampleUnit unit : {TSampleUnit::Seconds, TSampleUnit::Minutes, TSampleUnit::Hours}) ClearSamples(Samples(unit));
  fingerprint_ = false;
  // Without a rerun function, the default result has no error, so activation goes on as if the
  // query loaded.
  const TWatchedRun run = data_.rerun ? data_.rerun() : TWatchedRun{};
  if (!run.error.isEmpty()) {
    // Only a run with error text ends activation; when it was also cancelled, the cancel line
    // replaces the error.
    AddMessage(memo_, run.cancelled ? WatchCancelledText() : run.error);
    return;
  }
  const TStringGrid* grid = data_.grid ? data_.grid() : nullptr;
  // The fingerprint is decided once, from the first run's row count. A missing grid turns it off.
  fingerprint_ = grid != nullptr && grid->RowCount() <= kFingerprintRowsAtStart;
  if (!fingerprint_) AddMessage(memo_, TooManyRecordsText());
}

TProfileTick TDataProfile::Tick() {
  // The tick is skipped before rerunning, so the profiler never runs a query while another
  // statement is running.
  if (StatementRunning()) return TProfileTick::Skipped;
  const TWatchedRun run = data_.rerun ? data_.rerun() : TWatchedRun{};
  if (run.cancelled) {
    AddMessage(memo_, WatchCancelledText());
    return TProfileTick::Cancelled;
  }
  if (!run.error.isEmpty()) {
    AddMessage(memo_, run.error);
    return TProfileTick::Failed;
  }
  // Without a rowCount function, every unit records a sample of 0.
  const qint64 count = data_.rowCount ? data_.rowCount() : 0;
  for (TSampleUnit unit : {TSampleUnit::Seconds, TSampleUnit::Minutes, TSampleUnit::Hours})
    StatAddLine(Samples(unit), unit, count);
  AddMessage(memo_, QStringLiteral("Records: ") + (data_.rowsText ? data_.rowsText() : QString()));
  const TStringGrid* grid = data_.grid ? data_.grid() : nullptr;
  // The hash is also bounded each tick. A result that has grown past kFingerprintRowsPerTick skips
  // the hash for that tick, but fingerprint_ stays on.
  if (fingerprint_ && grid != nullptr && grid->RowCount() <= kFingerprintRowsPerTick)
    AddMessage(memoChange_, QStringLiteral("Hash of results: ") + ResultFingerprint(*grid));
  return TProfileTick::Sampled;
}

QString WatchCancelledText() { return QStringLiteral("The query was cancelled: watching has stopped."); }
