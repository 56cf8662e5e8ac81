// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table's rows as statements: the server writes one INSERT or UPDATE statement per row
// (the scripts of TDb), optionally followed, per row, by the INSERT statements of the rows
// of other tables that reference it. The result is built in memory; the caller writes it to
// a file or a query tab only when the whole export succeeded.
#include <QString>
#include <QStringList>
#include <functional>

class TDb;
class TTable;

enum class TExportStatements { Insert, Update };

struct TExportOptions {
  TExportStatements statements = TExportStatements::Insert;
  bool dependentRows = false;   // INSERT only: the referencing tables' rows after each row
  bool autoincColumns = false;  // INSERT: the auto-increment columns are written too
};

// The progress of an export with dependent rows: the number of parent rows, then one call
// per parent done; stopRequested is asked between parents (true ends the export).
struct TExportProgress {
  std::function<void(qint64 parents)> parentsCounted;
  std::function<void(qint64 done)> parentDone;
  std::function<bool()> stopRequested;
};

struct TExportOutcome {
  QStringList lines;  // the statements, one a line; empty lines between dependent groups
  QString error;      // why nothing should be written; empty on success
  bool Ok() const { return error.isEmpty(); }
};

inline const QString kExportCancelled = QStringLiteral("The export was cancelled.");

// The condition of `query`: " WHERE " and everything after the first " WHERE ", or empty.
QString ExportCondition(const QString& query);

// Exports the rows of `table` that `query`'s condition selects (every row when it has none)
// on the connection's catalog runner. A condition that is not a plain query's, an empty
// script (UPDATE without a primary key), a statement error or a cancel gives an error and
// no lines.
TExportOutcome ExportTable(TDb& db, const TTable& table, const QString& query, const TExportOptions& options,
                           const TExportProgress& progress = {});
