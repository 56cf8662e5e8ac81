// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DetailStep.h"

#include "catalog/TDb.h"
#include "data/TData.h"
#include "foundation/Dialogs.h"
#include "foundation/sql/SqlErrors.h"

TDetailStep::TOutcome TDetailStep::Follow(TDb& db, const QString& entryText, const TStringGrid& master, int row) {
  const TDetailQuery query = BuildDetailQuery(db, entryText, master, row);
  if (query.state == TDetailQuery::TState::MissingTable) {
    // The statement is cleared so that a later Follow loads again and does not report Unchanged.
    statement_.clear();
    DlgChyba(MissingTableMessage(query.table));
    return TOutcome::MissingTable;
  }
  if (query.state != TDetailQuery::TState::Ready) return TOutcome::Nothing;
  // A different connection or table means the stored statement belongs to the old table, so it is
  // cleared together with the switch.
  if (detail_.DB != &db || detail_.TableName() != query.table) {
    detail_.SetTable(&db, db.GetTableByName(query.table));
    statement_.clear();
  }
  if (query.statement == statement_) return TOutcome::Unchanged;
  try {
    detail_.AssigneDataToGrid(query.statement, query.key, query.keyValues, query.value);
  } catch (const ESqlError& e) {
    // The statement is cleared on failure so that a retry of the same statement loads again.
    statement_.clear();
    DlgChyba(e.Message());
    return TOutcome::Failed;
  }
  // Stored only after a load without error.
  statement_ = query.statement;
  return TOutcome::Loaded;
}
