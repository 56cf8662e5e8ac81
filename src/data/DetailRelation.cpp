// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DetailRelation.h"

#include "catalog/TDb.h"
#include "catalog/dialect/Paging.h"
#include "foundation/grid/TStringGrid.h"

#include <QStringList>

namespace {
bool IsQuotedConstant(const QString& column) { return column.startsWith(QLatin1Char('\'')); }

QString WithoutQuotes(const QString& constant) {
  QString text = constant.mid(1);
  if (text.endsWith(QLatin1Char('\''))) text.chop(1);
  return text;
}

// The master grid column whose header is `name`: the exact name first, then the name in
// any letter case (the engines compare column names that way). -1 when none.
int MasterColumn(const TStringGrid& master, const QString& name) {
  for (int col = 1; col < master.ColCount(); ++col)
    if (master.Cell(col, 0) == name) return col;
  for (int col = 1; col < master.ColCount(); ++col)
    if (master.Cell(col, 0).compare(name, Qt::CaseInsensitive) == 0) return col;
  return -1;
}

// The value of the master column `columnText` in `row`. A virtual key may name the column
// followed by a blank and more text; the column is the part before the blank.
bool MasterValue(const TStringGrid& master, const QString& columnText, int row, QString& value) {
  const qsizetype blank = columnText.indexOf(QLatin1Char(' '));
  const int col = MasterColumn(master, blank > 0 ? columnText.left(blank) : columnText);
  if (col < 0) return false;
  value = master.Cell(col, row);
  return true;
}

QString Parenthesised(const QString& condition) { return QLatin1Char('(') + condition + QLatin1Char(')'); }
} // namespace

TRelationEntry ParseRelationEntry(const QString& text) {
  TRelationEntry entry;
  entry.outgoing = text.startsWith(QLatin1Char(':'));
  const qsizetype open = text.indexOf(QLatin1String(" ("));
  if (open < 0) {
    entry.name = text.trimmed();
    return entry;
  }
  entry.name = text.left(open).trimmed();
  const qsizetype close = text.indexOf(QLatin1Char(')'), open + 2);
  entry.constraint = close < 0 ? text.mid(open + 2) : text.mid(open + 2, close - open - 2);
  return entry;
}

QString MissingTableMessage(const QString& table) { return QStringLiteral("Table ") + table + QStringLiteral(" doesn't exist!"); }

TDetailQuery BuildDetailQuery(TDb& db, const QString& entryText, const TStringGrid& master, int row) {
  TDetailQuery query;
  if (entryText.isEmpty() || row < 1 || row >= master.RowCount() || master.Cell(0, row) != QLatin1String(".")) return query;
  const TRelationEntry entry = ParseRelationEntry(entryText);
  const TFk* fk = db.GetFkByName(entry.constraint);
  if (fk == nullptr || fk->RefCount() == 0) return query;

  QStringList conditions;
  QStringList keyColumns;
  QStringList keyValues;
  if (!entry.outgoing) {
    // Rows of the other table whose key columns hold the master row's referenced values.
    for (int i = 0; i < fk->RefCount(); ++i) {
      const TFkRef& ref = fk->Ref(i);
      if (IsQuotedConstant(ref.column)) continue;
      QString value;
      if (!MasterValue(master, ref.referencedColumn, row, value)) return query;
      conditions << Parenthesised(db.Condition(ref.column, value));
      keyColumns << ref.column;
      keyValues << value;
      query.keyValues.insert(ref.column, value);
    }
    query.table = fk->table;
    query.key = keyColumns.join(QStringLiteral(", "));
    query.value = keyValues.join(QStringLiteral(", "));
  } else {
    // The row of the referenced table that the master row points to.
    for (int i = 0; i < fk->RefCount(); ++i) {
      const TFkRef& ref = fk->Ref(i);
      QString value;
      if (IsQuotedConstant(ref.column)) {
        value = WithoutQuotes(ref.column);
      } else if (!MasterValue(master, ref.column, row, value)) {
        return query;
      }
      conditions << Parenthesised(db.Condition(ref.referencedColumn, value));
      if (!query.keyValues.contains(ref.referencedColumn)) query.keyValues.insert(ref.referencedColumn, value);
    }
    query.table = fk->referencedTable;
  }
  if (conditions.isEmpty()) return query;
  if (db.GetTableByName(query.table) == nullptr) {
    query.state = TDetailQuery::TState::MissingTable;
    return query;
  }
  query.statement = QStringLiteral("SELECT * FROM ") + db.fTable(query.table) + QStringLiteral(" WHERE ") +
                    conditions.join(QStringLiteral(" AND ")) + SqlOrderBy(db, query.table);
  query.state = TDetailQuery::TState::Ready;
  return query;
}
