// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataPaging.h"

#include "catalog/TDb.h"
#include "catalog/dialect/Paging.h"
#include "foundation/text/Numbers.h"

#include <QRegularExpression>

// Counts the quotes before `pos`; an even count means outside. A doubled '' inside a literal adds
// two quotes and keeps the parity.
bool OutsideLiteral(const QString& text, qsizetype pos) { return text.left(pos).count(QLatin1Char('\'')) % 2 == 0; }

bool HasOrderBy(const QString& sql) {
  // The leading \s means ORDER at the very first character does not match. A match inside a
  // literal is skipped and the search goes on.
  static const QRegularExpression orderBy(QStringLiteral("\\sORDER\\s+BY\\s"), QRegularExpression::CaseInsensitiveOption);
  for (auto it = orderBy.globalMatch(sql); it.hasNext();)
    if (OutsideLiteral(sql, it.next().capturedStart())) return true;
  return false;
}

QString DataPageSql(TDb& db, const QString& sql, const QString& TableName, int Rows, qint64 Start) {
  if (!db.isMsSql()) return SqlLimit(db, sql, TableName, Rows, Start);
  if (HasOrderBy(sql))
    return sql + QStringLiteral(" OFFSET ") + QString::number(Start) + QStringLiteral(" ROWS FETCH NEXT ") + QString::number(Rows) +
           QStringLiteral(" ROWS ONLY");
  // Drops the first six characters of the trimmed statement, so the statement is expected to begin
  // with SELECT.
  const QString rest = sql.trimmed().mid(6);  // without the word SELECT
  if (Start == 0) return QStringLiteral("select top ") + QString::number(Rows) + QLatin1Char(' ') + rest;
  // Rows 100, Start 200 gives "select top 300 … except select top 200 …", the rows after the first
  // 200.
  return QStringLiteral("select top ") + QString::number(Rows + Start) + QLatin1Char(' ') + rest + QStringLiteral(" except select top ") +
         QString::number(Start) + QLatin1Char(' ') + rest;
}

QString RowsLoadedText(qint64 loaded, TRowsStill still) {
  switch (still) {
    case TRowsStill::Counting: return FormatThousands(loaded) + QStringLiteral(" loaded, counting...");
    case TRowsStill::Fetching: return FormatThousands(loaded) + QStringLiteral(" loaded, fetching the rest...");
  }
  // Reached only for a value outside both enumerators.
  return FormatThousands(loaded);
}

QString RowLabelText(qint64 SelectedRows, qint64 Rows, bool isTable) {
  return FormatThousands(SelectedRows) + QStringLiteral(" / ") + (isTable ? FormatThousands(Rows) : QStringLiteral("???"));
}
