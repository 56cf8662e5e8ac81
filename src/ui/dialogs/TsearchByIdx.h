// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The index search dialog ("Search table by index"): by index name or by a column of the
// index, and the text to look for.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TsearchByIdx : public QDialog {
  Q_OBJECT
public:
  explicit TsearchByIdx(QWidget* parent = nullptr);

  // Every opening: the first choice and an empty box.
  void Activate();
  // "search for the index that contains the column" is chosen.
  bool ByColumn() const;

  QComboBox* lookIn = nullptr;
  QLineEdit* edtSearch = nullptr;
  QPushButton* btnSearch = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
};
