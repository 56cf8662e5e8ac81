// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default value of a column in the form of the column dialogs' default box: an entry
// in parentheses is an expression ("(CURRENT_TIMESTAMP())", "(AUTO_INCREMENT)",
// "(" + expression + ")"), any other entry a string value, written as it reads.
#include <QString>
#include <QStringList>

class TDb;

struct TDefaultItems {
  QStringList items;
  int itemIndex = -1;  // the selected entry, -1 for none
};

// A default as the catalog stores it (MariaDB: "NULL", "'it''s'", "current_timestamp()",
// "5"; MS SQL: "((0))", "('x')") in the box's form: a quoted string default becomes its
// value, the text NULL and an empty text become empty (no default), anything else an
// expression in parentheses.
QString DefaultToComboForm(const TDb& db, const QString& storedDefault);
// The box's entries: on MySQL "(CURRENT_TIMESTAMP())" and "(AUTO_INCREMENT)" (selected
// when extra is "auto_increment", any letter case), then the column's default in the box's
// form, selected.
TDefaultItems fillDefaultItems(const TDb& db, const QString& defValue, const QString& extra);
// The clause for an entry: empty → empty; "(AUTO_INCREMENT)" → " AUTO_INCREMENT"; an
// expression → " DEFAULT " + the expression; a string value → " DEFAULT " + its literal.
QString getDefaultColumnValueFromCombo(const TDb& db, const QString& ComboDefaultValue);
