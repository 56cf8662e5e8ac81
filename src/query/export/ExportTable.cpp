// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/export/ExportTable.h"

#include "catalog/TDb.h"
#include "data/QueryPieces.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/ReadOnlyQuery.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSqlField.h"

namespace {
// Starts and ends with a space, so it can be appended straight after a table name or a script
// head, and the condition follows it without one.
const QString kWhere = QStringLiteral(" WHERE ");

// A key of another table to the exported one, with the script of its rows up to their
// condition (the script ends with the condition after the table name, then ";").
struct TChildKey {
  // A plain pointer taken with get() from an entry of the list that db_.GetFks returns; it does
  // not own the key.
  const TFk* fk;
  // The child table's INSERT script with its final ";" cut off, so that AddChildren can append "
  // WHERE " + the row's condition + ";".
  QString scriptHead;
};

// Runs a script query and takes its whole result, so that the runner is free for the next.
TSqlResult RunScript(ISqlRunner& runner, const QString& script) {
  runner.SetText(script);
  runner.Open();
  return runner.TakeResult();
}

// The child condition of one parent row: each referencing column = the row's value of the
// referenced column, joined with " AND "; empty when a value is NULL (no child can match).
QString ChildCondition(const TDb& db, const TFk& fk, const TSqlResult& parents, qint64 row) {
  // Example: for a key whose column parent_id references id, a parent row with id 7 gives
  // fCol("parent_id") + " = " + fValue("7"). A key of two columns gives two such parts joined with
  // " AND ".
  QStringList parts;
  for (int i = 0; i < fk.RefCount(); ++i) {
    const TFkRef& ref = fk.Ref(i);
    const int column = parents.ColumnIndex(ref.referencedColumn);
    // The referenced column is missing from the parent result, so no condition can be built; the
    // empty result makes AddChildren skip this key for the row.
    if (column < 0) return {};
    const TSqlField value(&parents, row, column);
    // A NULL referenced value gives an empty condition, because "= NULL" would select nothing
    // anyway.
    if (value.IsNull()) return {};
    parts << db.fCol(ref.column) + QStringLiteral(" = ") + db.fValue(value.AsString());
  }
  return parts.join(QStringLiteral(" AND "));
}

// One export run. It holds references to the caller's db, table, options and progress, so it must
// not outlive them; ExportTable creates it as a temporary for a single Run. FindChildKeys fills
// keys_ and referenced_ before Script reads them.
class TExportRun {
public:
  TExportRun(TDb& db, const TTable& table, const TExportOptions& options, const TExportProgress& progress)
      : db_(db), table_(table), options_(options), progress_(progress) {}

  // The order of steps matters. Child keys are found before the script is built, so that the
  // parent script also selects the referenced columns. Each check that fails returns an error
  // before any statement runs.
  TExportOutcome Run(const QString& query) {
    TExportOutcome out;
    const QString condition = ExportCondition(query);
    // Dependent rows are exported only with INSERT; with UPDATE the option is ignored.
    const bool dependents = options_.dependentRows && options_.statements == TExportStatements::Insert;
    if (dependents) FindChildKeys();
    const QString script = Script(condition);
    // An empty script has two causes: an UPDATE export of a table without a usable primary key, or
    // an INSERT export whose columns could not be read.
    if (script.isEmpty()) {
      out.error = options_.statements == TExportStatements::Update
                      ? QStringLiteral("The table ") + table_.Name +
                            QStringLiteral(" has no primary key (or no column outside it): UPDATE statements cannot be written.")
                      : QStringLiteral("The columns of the table ") + table_.Name + QStringLiteral(" could not be read.");
      return out;
    }
    // The assembled script, condition included, is checked for the engine before it runs; any
    // refusal stops the export.
    if (const QString refusal = ReadOnlyRefusal(script, db_.Engine()); !refusal.isEmpty()) {
      out.error = QStringLiteral("The condition cannot be exported: ") + refusal;
      return out;
    }
    if (!db_.CatalogConnected()) {
      out.error = QStringLiteral("Not connected.");
      return out;
    }
    try {
      ISqlRunner& runner = db_.CatalogRunner();
      // Column 0 of each parent row holds the statement the server wrote. Any further columns
      // (referenced_) carry the values that the child conditions need.
      const TSqlResult parents = RunScript(runner, script);
      if (!dependents) {
        out.lines.reserve(parents.RowCount());
        // Without dependent rows there is one line per parent and no progress call.
        for (qint64 row = 0; row < parents.RowCount(); ++row) out.lines << TSqlField(&parents, row, 0).AsString();
        return out;
      }
      // Each progress callback is optional and is called only when it is set.
      if (progress_.parentsCounted) progress_.parentsCounted(parents.RowCount());
      for (qint64 row = 0; row < parents.RowCount(); ++row) {
        // The stop check comes before each parent. A cancel drops the lines gathered so far and
        // returns kExportCancelled, which the caller can tell apart from an SQL error.
        if (progress_.stopRequested && progress_.stopRequested()) {
          out.lines.clear();
          out.error = kExportCancelled;
          return out;
        }
        out.lines << TSqlField(&parents, row, 0).AsString();
        AddChildren(runner, parents, row, out.lines);
        // Reports the number of parents done so far: after the first parent it reports 1.
        if (progress_.parentDone) progress_.parentDone(row + 1);
      }
    } catch (const ESqlError& e) {
      // A failing statement leaves no lines at all, so the caller never writes part of an export.
      out.lines.clear();
      out.error = e.Message();
    }
    return out;
  }

private:
  // The keys of other tables to this one (a key of the table to itself is left: its rows
  // are exported already), with the columns they reference.
  void FindChildKeys() {
    const TFkList* incoming = db_.GetFks(table_.Name);
    if (incoming == nullptr) return;
    for (const auto& fk : *incoming) {
      // A key of the table to itself is skipped, and so is a key with no column pairs, since it
      // could give no condition.
      if (fk->table == table_.Name || fk->RefCount() == 0) continue;
      const TTable* child = db_.GetTableByName(fk->table);
      if (child == nullptr) continue;
      const QString script = db_.GetScriptInsertTable(*child, QString(), fk.get(), options_.autoincColumns);
      // The condition is appended after the final ";", so a script that does not end with one
      // cannot be used and its key is left out.
      if (!script.endsWith(QLatin1Char(';'))) continue;
      keys_.push_back({fk.get(), script.chopped(1)});
      // Each referenced column is listed once: two keys that both reference id add "id" a single
      // time.
      for (int i = 0; i < fk->RefCount(); ++i)
        if (!referenced_.contains(fk->Ref(i).referencedColumn)) referenced_ << fk->Ref(i).referencedColumn;
    }
  }

  // UPDATE scripts take only the condition; referenced_ and the auto-increment option apply to
  // INSERT alone.
  QString Script(const QString& condition) {
    switch (options_.statements) {
      case TExportStatements::Update: return db_.GetScriptUpdateTable(table_, condition);
      case TExportStatements::Insert: break;
    }
    return db_.GetScriptInsertTable(table_, condition, nullptr, options_.autoincColumns, referenced_);
  }

  // For each parent this adds, on MySQL, a line that keeps LAST_INSERT_ID() in @_id; then, for
  // each child key, that key's child statements followed by an empty line. The empty line is added
  // even when the key gave no condition. With two keys and one child each, a parent yields:
  // parent, [MySQL line], child, "", child, "".
  void AddChildren(ISqlRunner& runner, const TSqlResult& parents, qint64 row, QStringList& lines) {
    switch (db_.Engine()) {
      case TEngine::MySql: lines << QStringLiteral("SET @_id := LAST_INSERT_ID();"); break;
      case TEngine::MsSql:
      case TEngine::Sqlite:
      case TEngine::Firebird:
      case TEngine::Postgres: break;
    }
    for (const TChildKey& key : keys_) {
      const QString condition = ChildCondition(db_, *key.fk, parents, row);
      if (!condition.isEmpty()) {
        // One query per parent and per child key, run on the same runner as the parent script.
        const TSqlResult children = RunScript(runner, key.scriptHead + kWhere + condition + QLatin1Char(';'));
        for (qint64 c = 0; c < children.RowCount(); ++c) lines << TSqlField(&children, c, 0).AsString();
      }
      lines << QString();
    }
  }

  TDb& db_;
  const TTable& table_;
  const TExportOptions& options_;
  const TExportProgress& progress_;
  std::vector<TChildKey> keys_;
  QStringList referenced_;
};
} // namespace

// Empty when QueryWhere finds no condition, and then the export takes every row.
QString ExportCondition(const QString& query) {
  const QString where = QueryWhere(query);
  return where.isEmpty() ? QString() : kWhere + where;
}

TExportOutcome ExportTable(TDb& db, const TTable& table, const QString& query, const TExportOptions& options,
                           const TExportProgress& progress) {
  return TExportRun(db, table, options, progress).Run(query);
}
