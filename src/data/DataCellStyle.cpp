// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataCellStyle.h"

#include "data/TData.h"
#include "data/TFormat.h"
#include "data/TOptColor.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/text/Numbers.h"

#include <QBrush>

namespace {
// Without an option, the given fallback colour is used.
QColor optionColor(const TOptColor* option, TColor fallback) { return ColorToQColor(option != nullptr ? option->Color : fallback); }
}  // namespace

QString GroupedInteger(const QString& text) {
  // A 64-bit integer takes at most 19 digits plus a sign, so longer text is returned without
  // parsing.
  if (text.isEmpty() || text.size() > 20) return text;
  for (int i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    const bool digit = c >= u'0' && c <= u'9';
    // Only digits are accepted, plus one leading sign. "1.5", "1 000" or "x1" stay unchanged.
    if (!digit && !(i == 0 && (c == u'-' || c == u'+'))) return text;
  }
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  // Text that overflows qint64 fails the parse and stays as it is. Negatives are never grouped:
  // "-5000" gives -5000 ≤ 999.
  if (!ok || value <= 999) return text;
  return FormatThousands(value);
}

QString CellDisplayPrefix(std::string_view utf8, int maxChars) {
  if (maxChars < 1) maxChars = 1;
  // Without a line break, find_first_of returns npos and substr keeps the whole text.
  const size_t lineEnd = utf8.find_first_of("\r\n");
  std::string_view line = utf8.substr(0, lineEnd);
  // A character takes at most 4 bytes: this many bytes hold at least maxChars whole ones.
  const size_t limit = static_cast<size_t>(maxChars) * 4;
  // For example, maxChars 10 converts at most 40 bytes of the line, however large the cell is.
  if (line.size() > limit) line = line.substr(0, limit);
  QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  if (text.size() > maxChars) text.truncate(maxChars);
  return text;
}

TDataCellStyle DataCellStyle(const TDataCellInput& cell, const QColor& window) {
  TDataCellStyle style;
  style.fill = window;
  // The selection fill overrides both others. When top row and same value both hold, same value
  // wins because it is set last.
  if (cell.selected) {
    style.fill = kSelectedCellColor;
  } else {
    if (cell.selectionTopRow) style.fill = optionColor(OptColorDataSelectedRow, clGradientInactiveCaption);
    if (cell.sameValueAsCurrent) style.fill = optionColor(OptColorDataSameValue, clInfoBk);
  }
  style.alignRight = cell.numeric;
  style.silverBackground = cell.matchesSearch;
  // A NULL cell returns early, so the numeric and date colours and the digit grouping never apply
  // to it. Its gray fill is kept off while selected.
  if (cell.isNull) {
    style.displayText = QStringLiteral("NULL");
    style.textColor = QColor(Qt::gray);
    if (!cell.selected) style.fill = kNullCellColor;
    return style;
  }
  style.displayText = cell.text;
  if (cell.numeric) {
    style.textColor = optionColor(OptColorDataNum, clBlue);
    // Columns showing display fields of referenced rows keep their text ungrouped.
    if (!cell.hasFkDisplayFields) style.displayText = GroupedInteger(cell.text);
  } else if (cell.date) {
    style.textColor = optionColor(OptColorDataDate, clRed);
  } else {
    style.textColor = optionColor(OptColorDataText, clWindowText);
  }
  return style;
}

THeaderCellStyle HeaderCellStyle(const THeaderCellInput& header) {
  THeaderCellStyle style;
  style.highlight = header.sorted;
  style.alignRight = header.numeric;
  // Numeric headers are right-aligned, so their icons start 1 px inside the left edge; others
  // start after the text. For example, left 100 and text width 40 give 100 + 2 + 40 + 3 = 145.
  int x = header.numeric ? header.cellLeft + 1 : header.cellLeft + kCellTextInset + header.textWidth + 3;
  // Each shown icon takes the next slot, headImgWidth to the right, in the order primary,
  // references, referenced. An absent icon leaves no gap.
  const auto place = [&](bool shown, THeaderIcon icon) {
    if (!shown) return;
    style.icons.append({icon, x});
    x += TData::headImgWidth;
  };
  place(header.primary, THeaderIcon::PrimaryKey);
  place(header.references, THeaderIcon::References);
  place(header.referenced, THeaderIcon::Referenced);
  return style;
}

std::optional<QColor> RowMarkerColor(const std::vector<std::unique_ptr<TFormatBase>>& formatList, const TColumnList& columns,
                                     const TStringGrid& grid, int row) {
  for (const auto& base : formatList) {
    // Only TFormat entries are rules here, and every other entry is skipped.
    const auto* format = dynamic_cast<const TFormat*>(base.get());
    if (format == nullptr) continue;
    const int index = format->GetColumnCol(columns);
    // Grid column index + 1 holds the rule's column. A rule whose column is missing or beyond the
    // grid is skipped.
    if (index < 0 || index + 1 >= grid.ColCount()) continue;
    QBrush brush(Qt::NoBrush);
    if (!format->ChangeColorByRule(brush, grid.Cell(index + 1, row))) continue;
    // The first rule that holds decides, even without a colour, and later rules are not tried.
    if (!format->HasColor()) return std::nullopt;
    return brush.color();
  }
  return std::nullopt;
}
