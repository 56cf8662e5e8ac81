// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calling a routine of one input parameter once per pasted value: Ctrl+V in the routines
// grid turns the clipboard's lines into one call each.
#include <QString>

class TDb;
class TFunction;

// The routine's runnable call once per line of `text` (CR LF or LF between lines; a line
// break at the end adds no call), the parameter's placeholder replaced by the line as one
// quoted value; each call followed by a line break and "GO", an empty line between calls.
// Empty when the routine has no input parameter or more than one, or the text no line.
QString PastedValueCalls(TDb& db, const TFunction& fnc, const QString& text);
