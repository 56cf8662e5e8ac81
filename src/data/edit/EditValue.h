// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a value typed into a data cell becomes before it is stored: a duration typed as a
// time into an integer column is stored in seconds, a decimal comma becomes a point in
// number columns, and Slovak month names in dates become month numbers.
#include <QString>

class TColumn;

// Number columns in the wide sense: the catalog's integer and float columns and the
// decimal, numeric, double, real and money types.
bool IsNumberColumn(const TColumn& column);
// "5. januára 2024" -> "5.1. 2024": the genitive, then the nominative month names replaced
// (case-sensitively) by "." + month number + ".", then ". ." and ".." collapsed to ".".
QString ReplaceSlovakMonths(const QString& text);
// The value to store for `NewValue` typed into `column` (no column: unchanged). The NULL
// marker stays as it is.
QString ValueToStore(const TColumn* column, const QString& NewValue);
