// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record editor of the insert command: one row per column with its name and a value
// drop-down ("<empty>" leaves the column out, "<null>" gives NULL, the current value, and
// the values found in the data grid); typing a value includes the column. Up and Down move
// between rows; "Insert" (or Ctrl+Ins) confirms. Shown modally through the dialog seam.
#include "data/edit/DataEditUi.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

class TinsertRec : public QDialog {
  Q_OBJECT
public:
  explicit TinsertRec(QWidget* parent = nullptr);

  // Shows the rows; on "Insert" writes the values back and returns true.
  bool Edit(const QString& tableName, QList<TInsertRow>& rows);
  // The value drop-down of a row.
  QComboBox* ValueBox(int row) const;

  static inline const QString emptyItem = QStringLiteral("<empty>");
  static inline const QString nullItem = QStringLiteral("<null>");

  QTableWidget* grid = nullptr;
  QPushButton* btnInsert = nullptr;
  QPushButton* btnCancel = nullptr;

protected:
  // Up and Down in a value drop-down move to the row above or below.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Paint(QComboBox* box);
};
