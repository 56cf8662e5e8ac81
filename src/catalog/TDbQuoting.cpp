// SPDX-License-Identifier: GPL-3.0-or-later
// Names and values written into SQL for this record's engine. A name is always exactly
// one identifier and a value exactly one literal, whatever characters they hold.
#include "catalog/TDb.h"

#include "foundation/sql/SqlLiteral.h"
#include "foundation/sql/SqlMarkers.h"

#include <QRegularExpression>

QString TDb::fTable(const QString& Table) const {
  if (isMsSql()) return QLatin1Char('[') + QString(Table).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
  // Firebird and PostgreSQL quote identifiers with double quotes; the back-quote is MySQL's and SQLite's.
  const QChar quote = isIB() || isPostgres() ? QLatin1Char('"') : QLatin1Char('`');
  return quote + QString(Table).replace(quote, QString(2, quote)) + quote;
}

QString TDb::fCol(const QString& col) const {
  // Only a trailing sort direction stays outside the quotes.
  static const QRegularExpression direction(QStringLiteral(" (ASC|DESC)$"),
                                            QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = direction.match(col);
  if (match.hasMatch() && match.capturedStart() > 0) {
    return fTable(col.left(match.capturedStart())) + col.mid(match.capturedStart());
  }
  return fTable(col);
}

QString TDb::fValue(const QString& Value) const { return SqlQuoteValue(Value, Engine()); }

QString TDb::Value(const QString& Value) const { return fValue(Value); }

QString TDb::Condition(const QString& Key, const QString& Value) const {
  if (Value == nullV) return fCol(Key) + QStringLiteral(" is NULL");
  return fCol(Key) + QStringLiteral(" = ") + this->Value(Value);
}
