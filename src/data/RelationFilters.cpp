// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/RelationFilters.h"

#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "foundation/sql/SqlMarkers.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A key is self-referencing when its table and its referenced table are the same.
bool SelfReferencing(const TFk& fk) { return fk.table == fk.referencedTable; }

// The alias of the inner table of a key on its own table: never the table's own name.
QString InnerAlias(const TDb& db, const TFk& fk) { return db.fTable(fk.table + QStringLiteral("_2")); }

// One column pair: key table's column = referenced table's column, each side written as
// `keySide` / `refSide` (the quoted table or an alias).
QString Pair(const TDb& db, const TFkRef& ref, const QString& keySide, const QString& refSide) {
  // For example, key side "emp" and referenced side "emp_2" with columns boss and id give emp.boss
  // = emp_2.id, each part quoted by the connection.
  return keySide + QLatin1Char('.') + db.fCol(ref.column) + QStringLiteral(" = ") + refSide + QLatin1Char('.') +
         db.fCol(ref.referencedColumn);
}
} // namespace

QString ShowJoinFilter(const TDb& db, const TFk& fk, bool incoming) {
  // From the incoming grid, the shown table is the referenced one and the subquery reads the key's
  // table; from the outgoing grid it is the other way round.
  const QString inner = incoming ? fk.table : fk.referencedTable;
  const bool self = SelfReferencing(fk);
  QString keySide = db.fTable(fk.table);
  QString refSide = db.fTable(fk.referencedTable);
  QString from = db.fTable(inner);
  if (self) {
    from += QLatin1Char(' ') + InnerAlias(db, fk);
    (incoming ? keySide : refSide) = InnerAlias(db, fk);
  }
  // "1 = 1" lets every pair, including the first, begin with "AND".
  QStringList lines{QStringLiteral("EXISTS (SELECT * FROM"), QStringLiteral("  ") + from + QStringLiteral(" WHERE 1 = 1 ")};
  // A key of two columns adds two "     AND" lines before the closing "  )".
  for (int i = 0; i < fk.RefCount(); ++i) lines << QStringLiteral("     AND ") + Pair(db, fk.Ref(i), keySide, refSide);
  lines << QStringLiteral("  )");
  return lines.join(kCrLf);
}

QString NoMatchFilter(const TDb& db, const TFk& fk) {
  // The inner table is always the referenced one, and the outer row is always a row of the key's
  // own table.
  QString from = db.fTable(fk.referencedTable);
  QString refSide = db.fTable(fk.referencedTable);
  if (SelfReferencing(fk)) {
    from += QLatin1Char(' ') + InnerAlias(db, fk);
    refSide = InnerAlias(db, fk);
  }
  QStringList lines{QStringLiteral("not exists(SELECT * FROM "), from + QStringLiteral(" WHERE ")};
  for (int i = 0; i < fk.RefCount(); ++i) {
    // "AND" stands on its own line, only between pairs, so a key of one column has none.
    if (i > 0) lines << QStringLiteral("AND");
    lines << Pair(db, fk.Ref(i), db.fTable(fk.table), refSide);
  }
  lines << QStringLiteral(")");
  return lines.join(kCrLf);
}

QString NoMatchCaption(const TFk& fk) {
  return QStringLiteral("Select rows from ") + fk.table + QStringLiteral(" with no match in ") + fk.referencedTable +
         QStringLiteral(" (") + fk.constraint + QLatin1Char(')');
}

// This matches the choice in JoinQuerySql: for an outgoing entry the master is the key's own
// table, aliased "d".
QString JoinQueryMasterAlias(bool outgoing) { return outgoing ? QStringLiteral("d") : QStringLiteral("m"); }

QString JoinQuerySql(const TDb& db, const TFk& fk, bool outgoing, const QString& masterTable, const QString& detailTable,
                     const QString& masterFilter) {
  // d is the key's own table, m the referenced one.
  const QString d = outgoing ? masterTable : detailTable;
  // For an incoming entry the master is the referenced table "m", and the detail is the key's
  // table "d".
  const QString m = outgoing ? detailTable : masterTable;
  QStringList pairs;
  for (int i = 0; i < fk.RefCount(); ++i)
    pairs << QStringLiteral("d.") + db.fCol(fk.Ref(i).column) + QStringLiteral(" = m.") + db.fCol(fk.Ref(i).referencedColumn);
  const QString condition = pairs.join(QStringLiteral(" AND "));
  // Outgoing returns the referenced rows (m.*) found through the master's key. Incoming returns
  // the detail rows (d.*) that point at the master.
  QString statement = outgoing ? QStringLiteral("SELECT m.* FROM ") + db.fTable(d) + QStringLiteral(" d INNER JOIN ") +
                                     db.fTable(m) + QStringLiteral(" m ON ") + condition
                               : QStringLiteral("SELECT d.* FROM ") + db.fTable(m) + QStringLiteral(" m INNER JOIN ") +
                                     db.fTable(d) + QStringLiteral(" d ON ") + condition;
  // A filter made only of blanks counts as empty and adds no WHERE.
  if (!masterFilter.trimmed().isEmpty()) statement += QStringLiteral(" WHERE ") + masterFilter;
  return statement;
}

QString ColumnVariabilitySql(const TDb& db, const QString& table, const QStringList& columns) {
  // The first column is a fixed label. Each count is named after its column, so the single result
  // row reads as one count per column.
  QString statement = QStringLiteral("select 'count of distinct:' as fnc");
  for (const QString& column : columns)
    statement += QStringLiteral(", count(distinct ") + db.fCol(column) + QStringLiteral(") as ") + db.fCol(column);
  return statement + QStringLiteral(" from ") + db.fTable(table);
}

QString NewRecordsFilter(const TDb& db, const QList<TKeyExtremes>& keys) {
  QStringList conditions;
  QStringList ordering;
  for (const TKeyExtremes& key : keys) {
    ordering << db.fCol(key.column) + QStringLiteral(" DESC ");
    if (key.max == nullV) continue;  // no row has a value to compare with
    // For example, extremes 10 and 10 give "id = 10"; extremes 20 and 5 give "id > 20".
    conditions << db.fCol(key.column) + (key.max == key.min ? QStringLiteral(" = ") : QStringLiteral(" > ")) + db.fValue(key.max);
  }
  if (conditions.isEmpty()) return QString();
  // For keys a and b: "a > 7 AND b > 3 ORDER BY a DESC , b DESC ". A column with a NULL maximum is
  // still in the ORDER BY.
  return conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + ordering.join(QStringLiteral(", "));
}

QString FakeConstraintsScript(const TDb& db, const QString& table, const QList<const TFk*>& incoming,
                              const QList<const TFk*>& outgoing) {
  // This removes every row of _fake_fk whose table or ref_table is this table. "GO" ends that
  // batch before the re-creating statements.
  QString script = QStringLiteral("DELETE FROM ") + db.fTable(QStringLiteral("_fake_fk")) + QStringLiteral(" WHERE ") +
                   db.fValue(table) + QStringLiteral(" IN (") + db.fCol(QStringLiteral("table")) + QStringLiteral(", ") +
                   db.fCol(QStringLiteral("ref_table")) + QStringLiteral(")") + kCrLf + QStringLiteral("GO") + kCrLf;
  // All incoming keys come first, then all outgoing keys, each in list order.
  for (const QList<const TFk*>* keys : {&incoming, &outgoing})
    for (const TFk* fk : *keys) script += db.GetSqlFk(*fk);
  return script;
}
