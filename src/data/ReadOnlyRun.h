// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A statement that did not come from the user's typing (a repaired filter, a query the
// assistant asked for): it runs only as one query, in a read-only session, under the
// assistant's time limit ("AI"/"QueryTimeLimit"). A refusal is noted in the activity log.
#include <QString>
#include <functional>

class ISqlRunner;
class TDb;

struct TReadOnlyRunResult {
  QString refusal;  // why the statement was not run; empty when it was allowed
  QString error;    // the failure of the run (with the time limit named when it stopped it)
  bool Ok() const { return refusal.isEmpty() && error.isEmpty(); }
};

// Checks `statement` (ReadOnlyRefusal for db's engine) and, when allowed, calls `run` with
// the runner that must run it: `runner` (or db's catalogRunner when the record has one,
// without a session), connected to db's database, inside the read-only session of a
// control runner of its own and under the time limit.
TReadOnlyRunResult RunReadOnly(TDb& db, ISqlRunner& runner, const QString& statement,
                               const std::function<void(ISqlRunner& runner)>& run);
