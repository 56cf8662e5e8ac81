// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The column dialog: table, name, type, default value and nullability of a new or an
// edited column. It has no behaviour of its own: the schema commands fill and read it.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TnewColumn : public QDialog {
  Q_OBJECT
public:
  explicit TnewColumn(QWidget* parent = nullptr);

  QLabel* lblTable = nullptr;
  QLineEdit* edtName = nullptr;
  QLineEdit* edtType = nullptr;
  QComboBox* cbbDefaultValue = nullptr;  // editable; entries in the default box's form
  QCheckBox* cbNullAble = nullptr;
};
