// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dialect/DependentFks.h"

#include "catalog/TDb.h"
#include "catalog/dialect/ColumnDdl.h"
#include "catalog/dialect/DefaultValue.h"
#include "catalog/dialect/KeyDdl.h"

#include <QList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kGo = QStringLiteral("GO");

// The column by table and name: loading a catalog list may replace the record it came from.
struct TColumnRef {
  // Only the table and column names are copied, so each later lookup goes through db even after a
  // catalog list has been reloaded.
  explicit TColumnRef(const TColumn& column) : table(column.table), name(column.name) {}
  QString table;
  QString name;
};

QList<const TFk*> IncomingKeys(TDb& db, const TColumnRef& column) {
  QList<const TFk*> keys;
  // GetFks(table) gives the keys whose referenced table is this one. Virtual (fake) keys are
  // skipped.
  if (const TFkList* list = db.GetFks(column.table))
    for (const auto& fk : *list)
      if (!fk->fake && fk->ContainsReferencedColumn(column.name)) keys << fk.get();
  return keys;
}

QList<const TFk*> OutgoingKeys(TDb& db, const TColumnRef& column) {
  QList<const TFk*> keys;
  // GetFksFrom gives the keys declared on this table.
  for (const TFk* fk : db.GetFksFrom(column.table))
    if (!fk->fake && fk->ContainsColumn(column.name)) keys << fk;
  return keys;
}

QString DropKeys(const TDb& db, const QList<const TFk*>& keys) {
  QString script;
  // Each drop is followed by a GO line and a blank line. An empty list gives an empty script.
  for (const TFk* fk : keys) script += getSqlFkDrop(db, *fk) + kCrLf + kGo + kCrLf + kCrLf;
  return script;
}

// The key re-created with one of its columns renamed: a referenced one (incoming keys) or
// one of its own (outgoing keys).
QString RecreatedKey(const TDb& db, const TFk& fk, const QString& oldName, const QString& newName, bool referenced) {
  // The fields are copied into a fresh TFk, so the rename below leaves the cached key untouched.
  // AddRef keeps the column pairs in their original order.
  TFk copy;
  copy.table = fk.table;
  copy.constraint = fk.constraint;
  copy.referencedTable = fk.referencedTable;
  copy.onUpdate = fk.onUpdate;
  copy.onDelete = fk.onDelete;
  for (int i = 0; i < fk.RefCount(); ++i) copy.AddRef(fk.Ref(i).column, fk.Ref(i).referencedColumn);
  // For an incoming key the renamed column is a referenced column; for an outgoing key it is one
  // of the key's own columns.
  if (referenced)
    copy.RenameReferencedColumn(oldName, newName);
  else
    copy.RenameColumn(oldName, newName);
  return getSqlFkCreate(db, copy);
}

// Changes the paired column of each key to newType and re-creates the key.
QString ChangeKeys(TDb& db, const TColumnRef& column, const QList<const TFk*>& keys, const QString& newName, const QString& newType,
                   bool incoming) {
  QString script;
  for (const TFk* fk : keys) {
    const QString pairedTable = incoming ? fk->table : fk->referencedTable;
    // For an incoming key, the paired column lies in the referencing table and is found by
    // MirrorRefColumn. For an outgoing key, it lies in the referenced table and is found by
    // MirrorColumn.
    const QString pairedName = incoming ? fk->MirrorRefColumn(column.name) : fk->MirrorColumn(column.name);
    const TColumn* paired = pairedName.isEmpty() ? nullptr : db.GetColumnByName(pairedTable, pairedName);
    // The script stops at the first missing pair. Batches already written for earlier keys stay in
    // the script, with the error line last.
    if (paired == nullptr) {
      script += kCrLf + QStringLiteral("error - mirror column to column ") + column.name + QStringLiteral(" not found - try again");
      return script;
    }
    if (!script.isEmpty()) script += kCrLf;
    // The paired column keeps its own name, extra and nullability. Its stored default is turned
    // into the combo form, so GetSqlAlterColumn can write the clause again.
    script += GetSqlAlterColumn(db, *paired, paired->name, newType, paired->extra, paired->isNullable,
                                DefaultToComboForm(db, paired->defaultValue)) +
              kCrLf + kGo + kCrLf;
    // Each key yields two batches, each ending with GO: the paired column's change, then the key's
    // create.
    script += RecreatedKey(db, *fk, column.name, newName, incoming) + kCrLf + kGo + kCrLf;
  }
  return script;
}
} // namespace

QString ColumnDropAllDependiesFk(TDb& db, const TColumn& Column) { return DropKeys(db, IncomingKeys(db, TColumnRef(Column))); }

QString ColumnDropAllDependiesFkFrom(TDb& db, const TColumn& Column) {
  return DropKeys(db, OutgoingKeys(db, TColumnRef(Column)));
}

// nullable and defaultCombo are ignored, and the column itself is not altered here.
QString ColumnChangeTypeAllDependiesFk(TDb& db, const TColumn& Column, const QString& newName, bool /*nullable*/,
                                       const QString& /*defaultCombo*/, const QString& newType) {
  const TColumnRef column(Column);
  return ChangeKeys(db, column, IncomingKeys(db, column), newName, newType, true);
}

QString ColumnChangeTypeAllDependiesFkFrom(TDb& db, const TColumn& Column, const QString& newName, bool /*nullable*/,
                                           const QString& /*defaultCombo*/, const QString& newType) {
  const TColumnRef column(Column);
  return ChangeKeys(db, column, OutgoingKeys(db, column), newName, newType, false);
}
