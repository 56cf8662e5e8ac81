// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of the data profiler that work without a window: the sample grids (one per
// second, minute and hour, with the change against the previous and the first sample and
// a running average in row 0), the change logs ("HH:mm:ss | message", an unchanged message
// only renews its time) and the fingerprint of a small result.
#include <QString>
#include <QStringList>

class TStringGrid;

enum class TSampleUnit { Seconds, Minutes, Hours };

// The clock's time for the unit: "HH:mm:ss", "HH:mm" or "HH".
QString SampleTimeText(TSampleUnit unit);
// "0", "+3", "-2".
QString ChangeText(qint64 change);

// Empties a sample grid: four columns and the summary row only.
void ClearSamples(TStringGrid& grid);
// Adds a sample unless the last one has the same time text; then rewrites the summary over
// the last ten samples at most. True when a sample was added.
bool StatAddLine(TStringGrid& grid, TSampleUnit unit, qint64 value);

// Adds "time | message" to the log; an unchanged message (trimmed) only renews the last
// line's time. A new line beeps; true when the message changed.
bool AddMessage(QStringList& log, const QString& message);

// The result grid read column by column (from column 0), each cell of rows 1… as "|" + its
// text, as the MD5 digest of its UTF-8 bytes in 32 lower-case hexadecimal digits.
QString ResultFingerprint(const TStringGrid& grid);

// Grid rows (header included) up to which the fingerprint is taken: at activation, and
// on each tick.
constexpr int kFingerprintRowsAtStart = 10;
constexpr int kFingerprintRowsPerTick = 20;
// The line of a result too large to fingerprint.
QString TooManyRecordsText();
