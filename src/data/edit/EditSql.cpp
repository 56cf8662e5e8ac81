// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/EditSql.h"

#include "catalog/TDb.h"
#include "foundation/sql/SqlMarkers.h"

namespace {
// Builds the SQL text of the editing commands as plain strings. Names are quoted by the TDb's
// fTable and fCol and values by fValue, while the one-value update leaves its value to the bound
// parameter upValue. The clipboard path splits text into lines and tab-separated fields, giving
// one INSERT per non-empty line. ClipboardInsertRows counts those same lines.
const QString kCrLf = QStringLiteral("\r\n");

// Every column gets the same value SQL: columns a and b with "null" give "a = null, b = null",
// names as fTable quotes them.
QString SetList(const TDb& db, const QStringList& columns, const QString& valueSql) {
  QStringList parts;
  parts.reserve(columns.size());
  for (const QString& column : columns) parts << db.fTable(column) + QLatin1String(" = ") + valueSql;
  return parts.join(QLatin1String(", "));
}

// Line breaks around the text go; tabs and blanks are field content (an empty first or
// last field must not vanish).
QString TrimLineBreaks(const QString& text) {
  // Only CR and LF are cut, at both ends: "\r\nx\t\r\n" becomes "x\t", and the kept tab leaves the
  // line an empty last field.
  qsizetype start = 0;
  qsizetype end = text.size();
  auto isBreak = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
  while (start < end && isBreak(text[start])) ++start;
  while (end > start && isBreak(text[end - 1])) --end;
  return text.mid(start, end - start);
}

QStringList ClipboardLines(const QString& text) {
  QString trimmed = TrimLineBreaks(text);
  // CR LF pairs become LF before the split; a lone CR left at a line's end is chopped, and empty
  // lines are skipped, so "a\n\nb" gives two lines.
  trimmed.replace(kCrLf, QLatin1String("\n"));
  QStringList lines;
  for (QString line : trimmed.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}
} // namespace

QString SqlUpdateValue(const TDb& db, const QString& table, const QString& column, const QString& where) {
  return QLatin1String("UPDATE ") + db.fTable(table) + QLatin1String(" SET ") + db.fTable(column) +
         QLatin1String(" = :upValue WHERE ") + where;
}

QString SqlSetNull(const TDb& db, const QString& table, const QStringList& columns, const QString& where) {
  return QLatin1String("UPDATE ") + db.fTable(table) + QLatin1String(" SET ") + SetList(db, columns, QStringLiteral("null")) +
         QLatin1String(" WHERE ") + where;
}

QString SqlUpdateColumnsTo(const TDb& db, const QString& table, const QStringList& columns, const QString& value,
                           const QString& where) {
  return QLatin1String("UPDATE ") + db.fTable(table) + QLatin1String(" SET ") + SetList(db, columns, db.fValue(value)) +
         QLatin1String(" WHERE ") + where;
}

QString SqlDeleteRows(const TDb& db, const QString& table, const QString& where) {
  return QLatin1String("DELETE FROM ") + db.fTable(table) + QLatin1String(" WHERE ") + where;
}

QString SqlCountRows(const TDb& db, const QString& table, const QString& where) {
  return QLatin1String("SELECT count(*) FROM ") + db.fTable(table) + QLatin1String(" WHERE ") + where;
}

QString SqlInsertRecord(const TDb& db, const QString& table, const QList<TInsertField>& fields) {
  QStringList names;
  QStringList values;
  for (const TInsertField& field : fields) {
    if (!field.included) continue;
    names << db.fCol(field.name);
    // The NULL marker gives the keyword NULL; any other value, empty text included, becomes a
    // literal through fValue.
    values << (field.value == nullV ? QStringLiteral("NULL") : db.fValue(field.value));
  }
  // With no included field there is no INSERT.
  if (names.isEmpty()) return QString();
  return QLatin1String("INSERT INTO ") + db.fTable(table) + QLatin1String(" (") + names.join(QLatin1String(", ")) +
         QLatin1String(") VALUES (") + values.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString CreateInsertToTableFromClipboard(const TDb& db, const QString& table, const QString& text) {
  // No column list is given, so each line's values go to the table's columns in their order.
  const QString start = QLatin1String("INSERT INTO ") + db.fTable(table) + QLatin1String(" VALUES(");
  QStringList statements;
  for (const QString& line : ClipboardLines(text)) {
    QStringList values;
    for (const QString& field : line.split(QLatin1Char('\t')))
      values << (field == QLatin1String("null") ? QStringLiteral("null") : db.fValue(field));
    statements << start + values.join(QLatin1String(", ")) + QLatin1String(");");
  }
  return statements.join(kCrLf);
}

int ClipboardInsertRows(const QString& text) { return static_cast<int>(ClipboardLines(text).size()); }
