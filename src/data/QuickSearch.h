// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quick search: the search box's text and its two check boxes ("%az%" contains, "123"
// numbers only) turned into the filter editor's condition over every column of a table.
#include "catalog/TColumn.h"

#include <QString>

class TDb;

// A plain decimal number: optional sign, digits, and at most one decimal separator ("." or
// ",") followed by digits; blanks around it ignored. No digit groups, exponents, "inf" or
// "nan".
bool ReadsAsNumber(const QString& text);

struct TQuickSearchBoxes {
  bool numbersVisible = false;   // "123"
  bool containsVisible = false;  // "%az%"
};
// "123" shows for a number; "%az%" for a text that is not a number, not empty, and neither
// begins nor ends with "%" (such a text is used as the pattern as typed).
TQuickSearchBoxes QuickSearchBoxes(const QString& text);

// The condition for the filter editor (no line breaks), the columns' parts joined by " OR ":
// a non-numeric column compares with "like" (with "=" on an MS SQL view), the value in "%"
// when "%az%" is checked or hidden, unless the text itself begins or ends with "%"; it is
// left out when the text is a number and "123" is checked. A numeric column takes part only
// for a number: column + " = " + the number with "," read as ".". Values are quoted as one
// literal of the engine; on MySQL a "like" pattern also keeps a typed backslash literal.
// Empty for an empty text.
QString QuickSearchFilter(TDb& db, bool isView, const TColumnList& columns, const QString& text, bool containsChecked,
                          bool numbersChecked);
