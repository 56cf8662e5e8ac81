// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/ProfileSamples.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/text/Numbers.h"
#include "platform/Platform.h"

#include <QCryptographicHash>
#include <algorithm>
#include <array>

namespace {
constexpr int kAverageOver = 10;
const QLatin1String kSeparator(" | ");

// `count` is never zero here: StatAddLine passes min(samples + 1, 10), which is at least 1.
qint64 Average(qint64 sum, int count) { return RoundHalfEvenToInt(static_cast<double>(sum) / count); }
} // namespace

QString SampleTimeText(TSampleUnit unit) {
  const QTime now = Platform().clock().now().time();
  switch (unit) {
    case TSampleUnit::Seconds: return now.toString(QStringLiteral("HH:mm:ss"));
    case TSampleUnit::Minutes: return now.toString(QStringLiteral("HH:mm"));
    case TSampleUnit::Hours: return now.toString(QStringLiteral("HH"));
  }
  // Reached only by a value outside the three listed units.
  return {};
}

QString ChangeText(qint64 change) {
  // Zero and negative numbers keep QString::number's own form; only positive ones get a "+".
  if (change > 0) return QLatin1Char('+') + QString::number(change);
  return QString::number(change);
}

void ClearSamples(TStringGrid& grid) {
  // Row 0 is the summary row, so a cleared grid holds no samples.
  grid.SetSize(4, 1);
  grid.Clear();
}

bool StatAddLine(TStringGrid& grid, TSampleUnit unit, qint64 value) {
  const QString time = SampleTimeText(unit);
  // Samples fill rows 1 and onward; row 0 is the summary.
  const int samples = grid.RowCount() - 1;
  // A second sample within the same second, minute or hour (by unit) is dropped, so each time text
  // appears at most once in a row.
  if (samples > 0 && grid.Cell(0, samples) == time) return false;
  // The first sample uses itself as both previous and first, so both of its changes are "0".
  const qint64 previous = samples > 0 ? Vll(grid.Cell(1, samples)) : value;
  const qint64 first = samples > 0 ? Vll(grid.Cell(1, 1)) : value;
  grid.SetRowCount(samples + 2);
  grid.SetRowCells(samples + 1, {time, QString::number(value), ChangeText(value - previous), ChangeText(value - first)});
  // Example: with 11 samples already, the new one goes to row 12, count is 10, and rows 3 to 12
  // are summed.
  const int count = std::min(samples + 1, kAverageOver);
  std::array<qint64, 3> sums{0, 0, 0};
  for (int row = samples + 2 - count; row <= samples + 1; ++row)
    for (int col = 1; col <= 3; ++col) sums.at(col - 1) += Vll(grid.Cell(col, row));
  grid.SetRowCells(0, {QStringLiteral("AVG (last ") + QString::number(count) + QStringLiteral(" records)"),
                       QString::number(Average(sums[0], count)), ChangeText(Average(sums[1], count)),
                       ChangeText(Average(sums[2], count))});
  return true;
}

bool AddMessage(QStringList& log, const QString& message) {
  const QString time = Platform().clock().now().time().toString(QStringLiteral("HH:mm:ss"));
  if (!log.isEmpty()) {
    const QString& last = log.constLast();
    const qsizetype bar = last.indexOf(QLatin1Char('|'));
    // A line without "|" gives an empty last message, which an empty message cannot match either,
    // because empty messages are excluded below.
    const QString lastMessage = bar < 0 ? QString() : last.mid(bar + 1).trimmed();
    if (!message.isEmpty() && message.trimmed() == lastMessage) {
      log.last() = time + kSeparator + message;
      return false;
    }
  }
  log.append(time + kSeparator + message);
  // Only a new line beeps; a renewed time stays silent.
  Platform().desktop().beep();
  return true;
}

QString ResultFingerprint(const TStringGrid& grid) {
  QCryptographicHash md5(QCryptographicHash::Md5);
  // Column by column, skipping header row 0.
  for (int col = 0; col < grid.ColCount(); ++col)
    for (int row = 1; row < grid.RowCount(); ++row) {
      // The "|" before each cell keeps cell boundaries in the digest, so "ab","c" and "a","bc"
      // give different fingerprints.
      md5.addData(QByteArrayView("|"));
      const std::string_view cell = grid.CellUtf8(col, row);
      md5.addData(QByteArrayView(cell.data(), static_cast<qsizetype>(cell.size())));
    }
  return QString::fromLatin1(md5.result().toHex());
}

QString TooManyRecordsText() {
  return QStringLiteral("Too many records. Detailed profiler is not avaible. Maximum records for analyze is ") +
         QString::number(kFingerprintRowsAtStart) +
         QStringLiteral(". You must add conditions. I will only check the number of records.");
}
