// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/GridOps.h"

#include "foundation/grid/TStringGrid.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kLastMeasuredRow = 50;  // the header and at most 50 data rows
constexpr int kFirstPassCap = 150;
constexpr int kTextMargin = 15;
constexpr int kRightReserve = 40;

// Measures texts in the grid's font. Without a GUI application (a tool or test that runs
// without one) there are no fonts to ask, so the width is estimated from the point size.
class TTextMeasure {
public:
  explicit TTextMeasure(const TStringGrid& grid) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
      averageWidth_ = std::max(1, grid.FontSize()) * 96.0 / 72.0 * 0.6;
      return;
    }
    QFont font = QGuiApplication::font();
    if (!grid.FontName().isEmpty()) font.setFamily(grid.FontName());
    if (grid.FontSize() > 0) font.setPointSize(grid.FontSize());
    metrics_.emplace(font);
  }
  int width(const QString& text) const {
    if (!metrics_) return static_cast<int>(std::lround(static_cast<double>(text.size()) * averageWidth_));
    return metrics_->horizontalAdvance(text);
  }

private:
  std::optional<QFontMetrics> metrics_;  // none without a GUI application
  double averageWidth_ = 0;
};

}  // namespace

QString PoleShownText(const QString& cell) {
  const qsizetype lineFeed = cell.indexOf(QLatin1Char('\n'));
  QString text = lineFeed >= 0 ? cell.left(lineFeed) : cell;
  bool isInteger = false;
  const qlonglong value = text.toLongLong(&isInteger);
  if (!isInteger || value <= 999) return text;
  // "# ##0": the digits in groups of three, separated by one blank.
  const QString digits = QString::number(value);
  QString grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char(' ');
    grouped += digits.at(i);
  }
  return grouped;
}

void PoleWidthSizes(TStringGrid& Pole) {
  const int colCount = Pole.ColCount();
  const int lastRow = std::min(kLastMeasuredRow, Pole.RowCount() - 1);
  if (colCount <= 0 || lastRow < 0) return;

  std::vector<int> widths(static_cast<size_t>(colCount));
  for (int c = 0; c < colCount; ++c) widths[static_cast<size_t>(c)] = Pole.ColWidth(c);
  auto fits = [&](int c) { return c >= Pole.FixedCols() && widths[static_cast<size_t>(c)] > 0; };

  // Each measured cell's text width + margin, measured once for both passes.
  const TTextMeasure measure(Pole);
  const size_t rows = static_cast<size_t>(lastRow) + 1;
  std::vector<int> wanted(rows * static_cast<size_t>(colCount), 0);
  for (int r = 0; r <= lastRow; ++r)
    for (int c = 0; c < colCount; ++c)
      if (fits(c))
        wanted[static_cast<size_t>(r) * static_cast<size_t>(colCount) + static_cast<size_t>(c)] =
            measure.width(PoleShownText(Pole.Cell(c, r))) + kTextMargin;
  auto want = [&](int c, int r) {
    return wanted[static_cast<size_t>(r) * static_cast<size_t>(colCount) + static_cast<size_t>(c)];
  };

  // First pass: grow to the text, a growing column stopping at 150.
  for (int r = 0; r <= lastRow; ++r)
    for (int c = 0; c < colCount; ++c) {
      if (!fits(c)) continue;
      int& width = widths[static_cast<size_t>(c)];
      width = std::max(width, std::min(kFirstPassCap, want(c, r)));
    }

  // Second pass: the room of a column is what the other visible columns leave.
  const int line = Pole.GridLineWidth();
  long long visibleTotal = 0;  // every visible column, fixed ones too, with its grid line
  for (int c = 0; c < colCount; ++c)
    if (widths[static_cast<size_t>(c)] > 0) visibleTotal += widths[static_cast<size_t>(c)] + line;
  for (int r = 0; r <= lastRow; ++r)
    for (int c = 0; c < colCount; ++c) {
      if (!fits(c)) continue;
      int& width = widths[static_cast<size_t>(c)];
      const long long others = visibleTotal - (width + line);
      const long long limit = Pole.ClientWidth() - kRightReserve - others;
      if (width >= limit) continue;
      const int grown = static_cast<int>(std::min<long long>(limit, std::max(width, want(c, r))));
      visibleTotal += grown - width;
      width = grown;
    }

  for (int c = 0; c < colCount; ++c)
    if (widths[static_cast<size_t>(c)] != Pole.ColWidth(c)) Pole.SetColWidth(c, widths[static_cast<size_t>(c)]);
}

QString PoleAsString(const TStringGrid& Pole) {
  QString text;
  for (int r = 0; r < Pole.RowCount(); ++r) {
    if (r > 0) text += QLatin1String("\r\n");
    text += Pole.Cell(0, r);
    for (int c = 1; c < 4; ++c) {
      text += QLatin1Char('\t');
      text += Pole.Cell(c, r);
    }
  }
  return text;
}

void PoleOdstranRiadok(TStringGrid& Pole, int Riadok, bool MusiOstatAsponJedenRiadok) {
  if (Riadok < 0 || Riadok >= Pole.RowCount()) return;
  if (Pole.RowCount() == 1) {
    Pole.ClearRow(0);
    return;
  }
  if (MusiOstatAsponJedenRiadok && Pole.RowCount() == Pole.FixedRows() + 1) {
    Pole.ClearRow(Pole.FixedRows());
    return;
  }
  Pole.DeleteRow(Riadok);
}

void PoleOdstranStlpec(TStringGrid& Pole, int Stlpec) {
  Pole.DeleteCol(Stlpec);
}
