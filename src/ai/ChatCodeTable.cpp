// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ChatCodeTable.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"

#include <QRegularExpression>

namespace {
// Strips only when the name has at least two characters, so a lone "[" stays as it is.
QString StripPair(const QString& name, QChar open, QChar close) {
  if (name.size() > 1 && name.front() == open && name.back() == close) return name.mid(1, name.size() - 2);
  return name;
}
} // namespace

QString TableNameOfSelect(const QString& code) {
  const QString text = code.trimmed();
  if (text.isEmpty()) return QString();
  // The captured name stops at whitespace or ';', so "SELECT * FROM t;" yields "t".
  static const QRegularExpression selectAll(QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+([^\\s;]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\s+([^\\s;]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch match = selectAll.match(text);
  if (!match.hasMatch()) match = orderBy.match(text);
  if (!match.hasMatch()) return QString();
  QString name = match.captured(1).trimmed();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Only the part after the last dot is kept: "db.dbo.[Orders]" becomes "[Orders]", then "Orders".
  if (dot >= 0) name = name.mid(dot + 1);
  name = StripPair(name, QLatin1Char('['), QLatin1Char(']'));
  // Brackets come off first, then backquotes; double quotes are tried only when no backquote pair
  // was removed. So "[`x`]" gives "x".
  const QString backQuoted = StripPair(name, QLatin1Char('`'), QLatin1Char('`'));
  return backQuoted != name ? backQuoted : StripPair(name, QLatin1Char('"'), QLatin1Char('"'));
}

TTable* GetTableFromSelect(const QString& code, TDb& db) { return CatalogTableNamed(TableNameOfSelect(code), db); }

TTable* CatalogTableNamed(const QString& name, TDb& db) {
  if (name.isEmpty()) return nullptr;
  TTableList* tables = db.GetTables();
  if (tables == nullptr) return nullptr;
  // A linear search where the first case-insensitive match wins. A missing table list gives
  // nullptr, just as no match does.
  for (const auto& table : *tables)
    if (table->Name.compare(name, Qt::CaseInsensitive) == 0) return table.get();
  return nullptr;
}
