// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The master-row step of the detail grid: after a click on the master grid (or its reload)
// the detail controller shows the rows related to the current master row through the
// relation chosen in the relation combo. The detail grid loads only when its statement
// changes, so clicking the same master row again costs nothing.
#include "data/DetailRelation.h"

#include <QString>

class TData;
class TDb;
class TStringGrid;

class TDetailStep {
public:
  enum class TOutcome {
    Nothing,       // no relation chosen, no data row, or the key cannot be read from the row
    Unchanged,     // the detail grid already shows this statement
    Loaded,        // the detail grid loaded the statement
    MissingTable,  // the other table is not in the catalog; the error box was shown
    Failed         // loading failed; the error box was shown
  };

  explicit TDetailStep(TData& detail) : detail_(detail) {}

  // Runs the step for master row `row` of `master` and the relation combo text `entryText`.
  TOutcome Follow(TDb& db, const QString& entryText, const TStringGrid& master, int row);
  // The statement the detail grid shows (the detail grid's hint); empty before the first load.
  QString Statement() const { return statement_; }
  // Forgets the statement, so the next step loads again.
  void Forget() { statement_.clear(); }

private:
  TData& detail_;
  QString statement_;
};
