// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/LineCompare.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/text/StrUtils.h"

#include <algorithm>
#include <deque>

namespace {
// The comparison in progress: what is left of both lists and the line counters.
class TLineWalk {
public:
  TLineWalk(TStringGrid& grid, const QStringList& left, const QStringList& right)
      : grid_(grid), left_(left.begin(), left.end()), right_(right.begin(), right.end()) {}

  void Run() {
    while (!left_.empty() || !right_.empty()) {
      const std::optional<QString> l = TakeFirst(left_);
      const std::optional<QString> r = TakeFirst(right_);
      ShowPair(l, r);
      Resync(left_, right_, true);
      Resync(right_, left_, false);
    }
  }

private:
  static std::optional<QString> TakeFirst(std::deque<QString>& lines) {
    if (lines.empty()) return std::nullopt;
    QString line = std::move(lines.front());
    lines.pop_front();
    return line;
  }

  // A side without a line (its list has run out, or the row is one-sided) shows no number
  // and keeps its counter. Two empty texts are neither shown nor counted.
  void ShowPair(const std::optional<QString>& l, const std::optional<QString>& r) {
    if (l.value_or(QString()).isEmpty() && r.value_or(QString()).isEmpty()) return;
    const int row = grid_.RowCount();
    grid_.SetRowCount(row + 1);
    if (l) {
      grid_.SetCell(kLineLeftNumberCol, row, QString::number(++leftCount_));
      grid_.SetCell(kLineLeftTextCol, row, *l);
    }
    if (r) {
      grid_.SetCell(kLineRightNumberCol, row, QString::number(++rightCount_));
      grid_.SetCell(kLineRightTextCol, row, *r);
    }
  }

  // When the first line of `a` is found a little further down `b`, the lines of `b` before
  // it are shown alone and the two matching lines as a pair.
  void Resync(std::deque<QString>& a, std::deque<QString>& b, bool aIsLeft) {
    if (a.size() < 2 || b.size() < 2 || a.front().trimmed().isEmpty()) return;
    const size_t window = std::min(b.size() - 2, static_cast<size_t>(kLineResyncWindow)) + 1;
    const auto end = b.begin() + static_cast<std::ptrdiff_t>(window);
    const auto found = std::find(b.begin(), end, a.front());
    if (found == end) return;
    const auto skipped = found - b.begin();
    for (std::ptrdiff_t i = 0; i < skipped; ++i) {
      const std::optional<QString> line = TakeFirst(b);
      if (aIsLeft) ShowPair(std::nullopt, line);
      else ShowPair(line, std::nullopt);
    }
    const std::optional<QString> fromA = TakeFirst(a);
    const std::optional<QString> fromB = TakeFirst(b);
    if (aIsLeft) ShowPair(fromA, fromB);
    else ShowPair(fromB, fromA);
  }

  TStringGrid& grid_;
  std::deque<QString> left_;
  std::deque<QString> right_;
  int leftCount_ = 0;
  int rightCount_ = 0;
};

QString Collapsed(const QString& text, bool hideWhitespace) {
  return hideWhitespace ? StrNahradSpatne(QStringLiteral("  "), QStringLiteral(" "), text) : text;
}
} // namespace

void LoadLineComparison(TStringGrid& grid, const QString& leftName, const QStringList& left,
                        const QStringList& right, const QString& rightName) {
  grid.BeginUpdate();
  grid.SetFixedRows(0);
  grid.SetSize(4, 1);
  grid.Clear();
  grid.SetCell(kLineLeftTextCol, 0, leftName);
  grid.SetCell(kLineRightTextCol, 0, rightName);
  TLineWalk(grid, left, right).Run();
  if (grid.RowCount() > 1) grid.SetFixedRows(1);
  grid.EndUpdate();
}

QStringList ComparerLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return lines;
}

bool LinesDiffer(const TStringGrid& grid, int row, bool hideWhitespace) {
  return Collapsed(grid.Cell(kLineLeftTextCol, row), hideWhitespace) !=
         Collapsed(grid.Cell(kLineRightTextCol, row), hideWhitespace);
}

std::optional<QColor> LineRowColor(const TStringGrid& grid, int row, bool hideWhitespace) {
  if (row < 1 || !LinesDiffer(grid, row, hideWhitespace)) return std::nullopt;
  const bool left = !grid.Cell(kLineLeftNumberCol, row).isEmpty();
  const bool right = !grid.Cell(kLineRightNumberCol, row).isEmpty();
  if (left && right) return QColor(0x66, 0xFF, 0xBB);
  if (left) return QColor(0xBB, 0xBB, 0xFF);
  return QColor(0xFF, 0xDD, 0x88);
}
