// SPDX-License-Identifier: GPL-3.0-or-later
// Virtual foreign keys: the program's tables _fake_fk and _fake_fk_ref in the user's
// database, and the keys they hold.
#include "catalog/CatalogRows.h"
#include "catalog/FakeFkSql.h"
#include "catalog/KeyRows.h"
#include "catalog/TDb.h"

#include "foundation/sql/ISqlRunner.h"

namespace {
// Line break written between the statements of the generated script.
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

// Runs the statements for this engine one by one, in the given order. Nothing runs when the
// catalog is not connected, and errors from Execute are not caught here.
void TDb::createFakeTables() {
  if (!CatalogConnected()) return;
  ISqlRunner& r = CatalogRunner();
  for (const QString& statement : CreateFakeTablesSql(Engine())) {
    r.SetText(statement);
    r.Execute();
  }
}

void TDb::addFakeFks() {
  // The map is created even when no virtual keys exist, so callers can use fks after any return
  // below.
  if (!fks) fks = std::make_unique<TCatalogMap<TFk>>();
  try {
    // Only the presence of _fake_fk_ref is checked before the query runs.
    if (GetTableByName(QStringLiteral("_fake_fk_ref")) == nullptr) return;
    ISqlRunner& r = CatalogRunner();
    r.SetText(FakeFksSql(*this));
    r.Open();
    for (r.First(); !r.Eof(); r.Next()) {
      // The catalog returns one row per column pair, and rows with the same id get the same
      // constraint name. For example, two rows with id 7 make one key CONSTRAINT_FAKE_7 with two
      // column pairs.
      const QString constraint = QStringLiteral("CONSTRAINT_FAKE_") + CatalogText(r, QStringLiteral("id"));
      const QString refTable = CatalogText(r, QStringLiteral("ref_table"));
      // Keys are grouped by the table they reference, so each list holds a table's incoming keys.
      TFkList& list = fks->Ensure(refTable);
      TFk* fk = nullptr;
      for (const auto& candidate : list)
        if (candidate->constraint == constraint) fk = candidate.get();
      // Only the first row of a constraint sets table and referenced table; later rows just add
      // their column pair.
      if (fk == nullptr) {
        auto created = std::make_unique<TFk>();
        created->table = CatalogText(r, QStringLiteral("table"));
        created->referencedTable = refTable;
        created->constraint = constraint;
        created->fake = true;
        fk = created.get();
        list.push_back(std::move(created));
      }
      fk->AddRef(CatalogText(r, QStringLiteral("column")), CatalogText(r, QStringLiteral("ref_column")));
    }
    // Runs once after every row is merged, over the whole map, real keys included.
    DropVirtualDuplicates(*fks);
  } catch (const std::exception& e) {
    // The real keys stay; the virtual ones are missing until the keys are loaded again.
    LogCatalogFailure(e);
  }
}

QString TDb::GetSqlFk(const TFk& Fk) const {
  // The script is T-SQL. It inserts the key's header row into _fake_fk, keeps the identity it
  // received in @last_id, and then inserts one _fake_fk_ref row per column pair with that id.
  QString script = QStringLiteral("BEGIN\r\n  DECLARE @last_id VARCHAR(MAX);\r\n\r\n  INSERT INTO ") +
                   fTable(QStringLiteral("_fake_fk")) + QStringLiteral(" (") + fCol(QStringLiteral("table")) +
                   QStringLiteral(", ") + fCol(QStringLiteral("ref_table")) + QStringLiteral(") VALUES (") +
                   fValue(Fk.table) + QStringLiteral(", ") + fValue(Fk.referencedTable) + QStringLiteral(")") + kCrLf +
                   QStringLiteral("  SET @last_id = @@IDENTITY") + kCrLf + kCrLf;
  // A key with no column pairs writes only the header row.
  for (int i = 0; i < Fk.RefCount(); ++i) {
    script += QStringLiteral("  INSERT INTO ") + fTable(QStringLiteral("_fake_fk_ref")) + QStringLiteral(" (") +
              fCol(QStringLiteral("_fake_fk_id")) + QStringLiteral(", ") + fCol(QStringLiteral("column")) +
              QStringLiteral(", ") + fCol(QStringLiteral("ref_column")) + QStringLiteral(") VALUES (@last_id, ") +
              fValue(Fk.Ref(i).column) + QStringLiteral(", ") + fValue(Fk.Ref(i).referencedColumn) + QStringLiteral(")") +
              kCrLf;
  }
  // GO after END closes the batch, so several keys' scripts can be joined one after another.
  return script + QStringLiteral("END") + kCrLf + QStringLiteral("GO") + kCrLf + kCrLf;
}
