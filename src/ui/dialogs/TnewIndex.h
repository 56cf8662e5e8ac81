// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The index dialog: the table's columns to check, primary key and unique. "Add index" is
// enabled exactly while a column is checked; the schema command builds the statement.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QPushButton;

class TnewIndex : public QDialog {
  Q_OBJECT
public:
  explicit TnewIndex(QWidget* parent = nullptr);

  // Lists the columns, none checked; "Add index" disabled.
  void SetColumns(const QStringList& names);
  // The checked columns in list order.
  QStringList CheckedColumns() const;
  void UpdateAddButton();

  QCheckBox* cbPK = nullptr;
  QCheckBox* cbUnique = nullptr;
  QListWidget* columns = nullptr;
  QPushButton* btnAddIndex = nullptr;
};
