// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/ForeignKeySql.h"

#include "catalog/TDb.h"

#include <QStringList>

namespace {
// Line end between the statements of a script.
const QString kCrLf = QStringLiteral("\r\n");
// Virtual keys' constraint names start with this prefix, followed by the key's id.
const QString kFakePrefix = QStringLiteral("CONSTRAINT_FAKE_");
} // namespace

QStringList OnDeleteChoices() {
  return {QStringLiteral("RESTRICT"), QStringLiteral("CASCADE"), QStringLiteral("SET NULL"), QStringLiteral("RESTRICT")};
}

// Table orders, refTable customers and random 42 give FK_orders_42_customers.
QString FkConstraintName(const QString& table, const QString& refTable, int random) {
  return QStringLiteral("FK_") + table + QLatin1Char('_') + QString::number(random) + QLatin1Char('_') + refTable;
}

std::optional<QString> SqlAutoCreateColumns(TDb& db, const QString& table, const QString& refTable, const QList<TColumnPair>& pairs) {
  QString text;
  for (const TColumnPair& pair : pairs) {
    // Each new column gets the stored type of its referenced column. The first pair whose
    // referenced column is not found makes the whole result empty, including the statements
    // already built.
    const TColumn* referenced = db.GetColumnByName(refTable, pair.refColumn);
    if (referenced == nullptr) return std::nullopt;
    // Every ALTER is followed by its own GO line, so each added column is a separate batch.
    text += QStringLiteral("ALTER TABLE ") + db.fTable(table) + QStringLiteral(" ADD ") + db.fCol(pair.column) + QLatin1Char(' ') +
            referenced->columnType + kCrLf + QStringLiteral("GO") + kCrLf;
  }
  return text;
}

QString SqlCreateFk(const TDb& db, const QString& table, const QString& refTable, const QList<TColumnPair>& pairs,
                    const QString& onDelete, int random) {
  QStringList columns;
  QStringList referenced;
  // Both lists keep the pairs' order, so the n-th column refers to the n-th referenced column.
  for (const TColumnPair& pair : pairs) {
    columns << db.fCol(pair.column);
    referenced << db.fCol(pair.refColumn);
  }
  // RESTRICT, matched in any letter case, becomes NO ACTION only on MS SQL; every other rule, and
  // RESTRICT on other dialects, is written as given.
  const QString rule = db.isMsSql() && onDelete.compare(QLatin1String("RESTRICT"), Qt::CaseInsensitive) == 0 ? QStringLiteral("NO ACTION")
                                                                                                               : onDelete;
  // The generated constraint name is quoted here with the table-name quoting.
  return QStringLiteral("ALTER TABLE ") + db.fTable(table) + QStringLiteral(" ADD CONSTRAINT ") +
         db.fTable(FkConstraintName(table, refTable, random)) + QStringLiteral("  FOREIGN KEY (") + columns.join(QStringLiteral(", ")) +
         QStringLiteral(") REFERENCES ") + db.fTable(refTable) + QStringLiteral(" (") + referenced.join(QStringLiteral(", ")) +
         QStringLiteral(") ON DELETE ") + rule;
}

std::optional<qint64> FakeKeyId(const QString& constraint) {
  // CONSTRAINT_FAKE_42 gives 42; CONSTRAINT_FAKE_ with nothing after it, CONSTRAINT_FAKE_4a, or a
  // name with any other prefix gives nothing.
  if (!constraint.startsWith(kFakePrefix)) return std::nullopt;
  const QString digits = constraint.mid(kFakePrefix.size());
  if (digits.isEmpty()) return std::nullopt;
  // Each character is checked as a digit because toLongLong also accepts a sign and surrounding
  // spaces; ok still fails for a number too large for qint64.
  for (const QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  bool ok = false;
  const qint64 id = digits.toLongLong(&ok);
  return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString SqlDropConstraint(const TDb& db, const TFk& fk) {
  // For a virtual key, the pair rows are deleted first and then the key row, both found by the id
  // taken from the name; nothing in the database's own schema is touched.
  if (fk.fake) {
    const std::optional<qint64> id = FakeKeyId(fk.constraint);
    if (!id) return QString();
    const QString number = QString::number(*id);
    return QStringLiteral("DELETE FROM ") + db.fTable(QStringLiteral("_fake_fk_ref")) + QStringLiteral(" WHERE ") +
           db.fCol(QStringLiteral("_fake_fk_id")) + QStringLiteral(" = ") + number + QLatin1Char(';') + kCrLf + QStringLiteral("DELETE FROM ") +
           db.fTable(QStringLiteral("_fake_fk")) + QStringLiteral(" WHERE id = ") + number + QLatin1Char(';');
  }
  // MySQL drops a foreign key with DROP FOREIGN KEY; every other dialect uses DROP constraint.
  if (db.isMySql())
    return QStringLiteral("ALTER TABLE ") + db.fTable(fk.table) + QStringLiteral(" DROP FOREIGN KEY ") + db.fTable(fk.constraint) + QLatin1Char(';');
  return QStringLiteral("ALTER TABLE ") + db.fTable(fk.table) + QStringLiteral(" DROP constraint ") + db.fTable(fk.constraint) + QLatin1Char(';');
}

QString DropConstraintTitle(const TFk& fk) {
  // A CR separates "Delete constraint" from the key's description.
  return QStringLiteral("Delete constraint\r") + fk.table + QStringLiteral(" (") + fk.columnsCsv(false) + QStringLiteral(") => ") +
         fk.referencedTable + QStringLiteral(" (") + fk.referencedColumnCsv(false) + QLatin1Char(')');
}
