// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text rules of the SQL editor that need no window: line breaks, the word left of the caret,
// the lines that hold the searched text and the repair of pasted source-code strings.
#include <QString>
#include <QVector>

// Every line break (CR LF, LF alone, CR alone) written as CR LF.
QString ToCrLf(const QString& text);

// The text an editor is given by `Assigne`: as typed (tabs stay tabs), line breaks as CR LF.
QString EditorTextFrom(const QString& text);

// The run of letters, digits and "_" immediately left of `column` in `line` (empty at the
// line's start or after any other character).
QString WordLeftOf(const QString& line, int column);

// The numbers (from 0) of the lines that contain `needle`, letter case ignored; none for an
// empty needle. Lines end at CR LF, LF or CR.
QVector<int> LinesContaining(const QString& text, const QString& needle);

// SQL copied from a quoted string literal of program source becomes plain SQL again: when the
// whole text begins with "'", trimmed is longer than two characters, ends with "'" and its
// inside is a well-formed literal body, the result is the inside with "'#$D#$A'" and "'#$A'"
// as line breaks and "''" as "'". Any other text is kept (a list of literals such as
// 'a', 'b' is not one literal). Line breaks of the result are CR LF either way.
QString RepairPastedCode(const QString& text);
