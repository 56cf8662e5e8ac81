// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data profiler's watch over one table's data query: activation runs the query once and
// decides whether the result is small enough to fingerprint; each tick runs it again, adds
// the row count as a sample per second, minute and hour, logs "Records: …" and, for a small
// result, "Hash of results: …". A tick whose query fails logs the error (no sample, no
// hash) and watching goes on; a tick the user cancelled ends the watch.
#include "foundation/grid/TStringGrid.h"
#include "maintenance/ProfileSamples.h"

#include <QString>
#include <QStringList>
#include <functional>

// What running the watched query again gave.
struct TWatchedRun {
  QString error;           // empty when the rows loaded
  bool cancelled = false;  // the user cancelled it
};

// The watched data, reached through the page that shows it.
struct TWatchedData {
  std::function<TWatchedRun()> rerun;
  std::function<qint64()> rowCount;     // the rows the last load counted
  std::function<QString()> rowsText;    // the row label's text
  std::function<const TStringGrid*()> grid;
};

enum class TProfileTick { Sampled, Skipped, Failed, Cancelled };

class TDataProfile {
public:
  explicit TDataProfile(TWatchedData data = {});
  void SetData(const TWatchedData& data) { data_ = data; }

  // Empties the logs and grids, runs the query once and decides on the fingerprint.
  void Activate();
  // One step of the timer; Skipped while another statement runs.
  TProfileTick Tick();

  TStringGrid& Samples(TSampleUnit unit);
  const QStringList& Memo() const { return memo_; }
  const QStringList& MemoChange() const { return memoChange_; }
  bool FingerprintShown() const { return fingerprint_; }

private:
  TWatchedData data_;
  TStringGrid seconds_;
  TStringGrid minutes_;
  TStringGrid hours_;
  QStringList memo_;
  QStringList memoChange_;
  bool fingerprint_ = false;
};

// The line that ends a watch whose query the user cancelled.
QString WatchCancelledText();
