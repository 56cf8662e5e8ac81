// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A combo box that announces its list is about to open, so the list can be filled then.
#include <QComboBox>

class TDropDownComboBox : public QComboBox {
  Q_OBJECT
public:
  using QComboBox::QComboBox;

  void showPopup() override {
    emit dropDown();
    QComboBox::showPopup();
  }

signals:
  void dropDown();
};
