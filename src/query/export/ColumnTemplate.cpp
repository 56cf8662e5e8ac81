// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/export/ColumnTemplate.h"

#include <utility>
#include <vector>

namespace {
// The markers around the part of a template that repeats once per column.
const QString kRowStart = QStringLiteral("<#row>");
const QString kRowEnd = QStringLiteral("</#row>");

using TPlaceholders = std::vector<std::pair<QString, QString>>;

// Every placeholder replaced in one pass, so that a replaced name is never read again.
QString Replace(const QString& text, const TPlaceholders& placeholders) {
  QString out;
  out.reserve(text.size());
  // Scans left to right and tries placeholders only at a '%'; the first one that matches, in
  // vector order, wins.
  for (qsizetype i = 0; i < text.size();) {
    bool replaced = false;
    if (text.at(i) == QLatin1Char('%'))
      for (const auto& [placeholder, value] : placeholders)
        if (QStringView(text).mid(i).startsWith(placeholder)) {
          // The value is appended to out and never scanned again, so a column named "%table%" is
          // written as it is.
          out += value;
          i += placeholder.size();
          replaced = true;
          break;
        }
    if (!replaced) out += text.at(i++);
  }
  return out;
}

TPlaceholders TablePlaceholders(const QString& table) {
  return {{QStringLiteral("%TABLE%"), table.toUpper()}, {QStringLiteral("%table%"), table.toLower()}};
}

// The table placeholders come first, so they are tried first.
TPlaceholders ColumnPlaceholders(const QString& table, const QString& column) {
  TPlaceholders placeholders = TablePlaceholders(table);
  const QString lower = column.toLower();
  // For example, "ORDER_ID" gives "Order_id"; an empty name stays empty.
  const QString capital = lower.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
  placeholders.insert(placeholders.end(), {{QStringLiteral("%COLUMN%"), column.toUpper()},
                                           {QStringLiteral("%column%"), lower},
                                           {QStringLiteral("%Column%"), capital}});
  return placeholders;
}

void TrimRight(QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  text.truncate(end);
}
} // namespace

QString CommaSeparatedColumns(const QStringList& columns) { return columns.join(QStringLiteral(", ")); }

QString ExpandColumnTemplate(const QString& text, const QString& table, const QStringList& columns) {
  // Wrapping the whole text makes a template without markers one block with nothing before or
  // after it.
  const QString whole = text.contains(kRowStart) ? text : kRowStart + text + kRowEnd;
  // The first piece is the text before any block; each further piece must hold exactly one
  // "</#row>".
  const QStringList pieces = whole.split(kRowStart);
  const TPlaceholders tablePlaceholders = TablePlaceholders(table);
  QString out = Replace(pieces.first(), tablePlaceholders);
  for (qsizetype p = 1; p < pieces.size(); ++p) {
    const QStringList parts = pieces[p].split(kRowEnd);
    if (parts.size() != 2) {
      // The marker replaces the whole piece, the text after the block included, and the remaining
      // blocks are still expanded.
      out += kColumnTemplateError;
      continue;
    }
    // For example, "A<#row>%column%,</#row>B" with columns Id and Name gives "Aid,\r\nname,B";
    // with no columns the block is left out and only "A" and "B" remain.
    for (qsizetype c = 0; c < columns.size(); ++c) {
      if (c > 0) {
        TrimRight(out);
        out += QStringLiteral("\r\n");
      }
      out += Replace(parts[0], ColumnPlaceholders(table, columns[c]));
    }
    out += Replace(parts[1], tablePlaceholders);
  }
  return out;
}
