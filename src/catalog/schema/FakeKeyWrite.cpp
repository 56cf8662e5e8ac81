// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/FakeKeyWrite.h"

#include "catalog/TDb.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlTransaction.h"

qint64 WriteFakeFk(TDb& db, const QString& table, const QString& refTable, const QList<TColumnPair>& pairs) {
  // The program's tables are made before the connection check; every statement after it runs on
  // the catalog runner inside one transaction.
  db.createFakeTables();
  if (!db.CatalogConnected()) throw ESqlError(QStringLiteral("Not connected."));
  ISqlRunner& runner = db.CatalogRunner();
  qint64 id = 0;
  RunInTransaction(runner, [&] {
    runner.SetText(QStringLiteral("INSERT INTO ") + db.fTable(QStringLiteral("_fake_fk")) + QStringLiteral(" (") +
                   db.fCol(QStringLiteral("table")) + QStringLiteral(", ") + db.fCol(QStringLiteral("ref_table")) + QStringLiteral(") "));
    runner.AddLine(QStringLiteral("VALUES (:table, :refTable)"));
    runner.ParamByName(QStringLiteral("table")).SetAsWideString(table);
    runner.ParamByName(QStringLiteral("refTable")).SetAsWideString(refTable);
    runner.Execute();
    // The key row's generated id is read right after its insert, before the runner runs anything
    // else; it links every pair row below to the key and is the return value.
    id = runner.LastInsertId();
    // One _fake_fk_ref row is written per pair, in the given order; with no pairs only the key row
    // is written.
    for (const TColumnPair& pair : pairs) {
      runner.SetText(QStringLiteral("INSERT INTO ") + db.fTable(QStringLiteral("_fake_fk_ref")) + QStringLiteral(" (") +
                     db.fCol(QStringLiteral("_fake_fk_id")) + QStringLiteral(", ") + db.fCol(QStringLiteral("column")) + QStringLiteral(", ") +
                     db.fCol(QStringLiteral("ref_column")) + QStringLiteral(") "));
      runner.AddLine(QStringLiteral("VALUES (:_fake_fk_id, :column, :ref_column)"));
      runner.ParamByName(QStringLiteral("_fake_fk_id")).SetAsInteger(id);
      runner.ParamByName(QStringLiteral("column")).SetAsWideString(pair.column);
      runner.ParamByName(QStringLiteral("ref_column")).SetAsWideString(pair.refColumn);
      runner.Execute();
    }
  });
  // This is reached only when the transaction ran without throwing, so the id belongs to rows that
  // were kept.
  return id;
}
