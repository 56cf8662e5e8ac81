// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fill dialog: the column, the first value, the step kind ("=", "+", "-") and the step
// (hidden for "="), and a preview of the series. Shown modally through the dialog seam.
#include "data/edit/DataEditUi.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfillValues : public QDialog {
  Q_OBJECT
public:
  explicit TfillValues(QWidget* parent = nullptr);

  // Shows the request; on OK fills it in from the controls and returns true.
  bool Ask(TFillRequest& request);
  // Rewrites the preview from the controls.
  void UpdatePreview();

  QLabel* lblColumn = nullptr;
  QLineEdit* edFirst = nullptr;
  QComboBox* cbStep = nullptr;
  QLineEdit* edStep = nullptr;
  QTableWidget* preview = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

private:
  int previewRows_ = 0;
};
