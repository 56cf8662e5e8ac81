// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/DatabaseCompare.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/Dialogs.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "maintenance/CompareRows.h"

#include <optional>

namespace {
// The connection's `active` flag on for a scope, then as it was.
class TActiveForced {
public:
  // Remembers the flag as it was and forces it to 1; the destructor writes the remembered value
  // back.
  explicit TActiveForced(TDb& db) : db_(db), was_(db.active) { db_.active = 1; }
  ~TActiveForced() { db_.active = was_; }
  TActiveForced(const TActiveForced&) = delete;
  TActiveForced& operator=(const TActiveForced&) = delete;

private:
  TDb& db_;
  int was_;
};

std::optional<qsizetype> ScriptLength(TDb& db, TTable& table, bool structure) {
  // Without a structure comparison there is no length, so both script-length cells stay empty.
  if (!structure) return std::nullopt;
  return db.GetScriptCreateTable(table, true).length();
}
} // namespace

TDatabaseCompare::TDatabaseCompare(TConnectionList& list, TSelectRow selectRow)
    : list_(list), selectRow_(std::move(selectRow)) {}

QString TDatabaseCompare::NameAt(int index) {
  // The list's grid row 0 is its header, so list index i is grid row i + 1.
  const TDb* db = list_.GetDbByRow(index + 1);
  return db ? db->name : QString();
}

bool TDatabaseCompare::WithDatabase(int index, const std::function<void(TDb& db)>& work) {
  const int row = index + 1;
  TDb* db = list_.GetDbByRow(row);
  if (db == nullptr) return false;
  try {
    // Created inside the try, so the flag is restored on every way out: the early returns, the
    // exceptions caught below, and the normal end.
    const TActiveForced forced(*db);
    if (!db->Prepared()) {
      DlgChyba(QStringLiteral("The connection ") + db->name +
               QStringLiteral(" lacks its host, database, user or password."));
      return false;
    }
    // The selection loads the connection's tables. When it fails, `tables` stays null and the
    // check below stops here.
    selectRow_(row);
    // The selection reported its own failure; its tables are not read a second time here.
    if (db->tables == nullptr) return false;
    work(*db);
  } catch (const ESqlCancelled&) {
    return false;
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return false;
  }
  return true;
}

bool TDatabaseCompare::Compare(int index1, int index2, bool structure, TStringGrid& grid,
                               const TCompareProgress& progress) {
  const TLogPaused paused;
  StartCompareGrid(grid, NameAt(index1), NameAt(index2), structure);
  QHash<QString, int> firstRows;
  const auto side = [&](int index, bool first) {
    return WithDatabase(index, [&](TDb& db) {
      // The name map is built only when the second side starts, after every first-side row exists,
      // so each second-side table can find its row.
      if (!first) firstRows = CompareRowsByName(grid);
      db.LoadTableSizes();  // the comparison shows each table's size
      const TTableList& tables = *db.tables;
      if (progress.tablesCounted) progress.tablesCounted(static_cast<int>(tables.size()));
      for (const auto& table : tables) {
        const std::optional<qsizetype> length = ScriptLength(db, *table, structure);
        if (first) AddFirstSideTable(grid, table->Name, table->Size, length);
        else AddSecondSideTable(grid, firstRows, table->Name, table->Size, length);
        if (progress.tableDone) progress.tableDone();
      }
    });
  };
  // && skips the second side when the first fails. The second side, read last, stays selected.
  return side(index1, true) && side(index2, false);
}

bool TDatabaseCompare::LoadScripts(int index1, int index2, const QString& table, QString& script1, QString& script2) {
  const TLogPaused paused;
  // Builds the work for one side, writing that side's script into `out`; a side without the table
  // gives an empty script.
  const auto script = [&table](QString& out) {
    return [&table, &out](TDb& db) {
      TTable* found = db.GetTableByName(table);
      out = found ? db.GetScriptCreateTable(*found, false) : QString();
    };
  };
  // Cleared first, so a side that is never read leaves an empty script.
  script1.clear();
  script2.clear();
  return WithDatabase(index1, script(script1)) && WithDatabase(index2, script(script2));
}
