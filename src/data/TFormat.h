// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One conditional-format rule of a table: when a row's value in `column` satisfies
// `condition` against `value`, the row's marker cell is filled with `color`.
//
// Its text form (one line of the table's format file) is the colour text, the column, the
// condition and the value, separated by U+0008 (backspace).
#include "catalog/TColumn.h"
#include "catalog/TTable.h"
#include "data/ColorText.h"

#include <QBrush>
#include <QString>
#include <QStringList>

class TFormat : public TFormatBase {
public:
  TFormat() = default;
  TFormat(TColor color, const QString& column, const QString& condition, const QString& value);

  QString column;     // compared exactly with the catalog's column names
  QString condition;  // "=", "contains", ">", ">=", "<", "<="
  QString value;
  TColor color = clMoneyGreen;

  // The conditions the dialog offers, in its order.
  static const QStringList& Conditions();

  QString AsString() const;
  // Reads the text form; missing fields read as empty. False when the colour text is not a
  // colour: the rule then keeps that text (AsString writes it back unchanged) and colours
  // nothing.
  bool Assign(const QString& line);
  bool HasColor() const { return colorText_.isEmpty(); }

  // 0-based index of the first of `columns` named exactly `column`, or -1.
  int GetColumnCol(const QStringList& columns) const;
  int GetColumnCol(const TColumnList& columns) const;
  // Whether the rule holds for the text: ordinal comparisons, also for numbers ("10" < "9").
  bool Holds(const QString& CompareValue) const;
  // Holds, and then the brush gets the rule's colour.
  bool ChangeColorByRule(QBrush& brush, const QString& CompareValue) const;

private:
  QString colorText_;  // the unreadable colour text of the line, kept as it was
};

// The first rule of the table's list, in list order, that holds for the row: `columns` are
// the row's column names and `rowValues` its cell texts at the same places. Rules whose
// column the row does not have are skipped. nullptr when none holds.
const TFormat* FirstMatchingFormat(const std::vector<std::unique_ptr<TFormatBase>>& formatList, const QStringList& columns,
                                   const QStringList& rowValues);
