// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The column finder: a filter box over the list of columns (case-insensitive substring);
// Enter or a double click confirms, Up and Down move in the list; OK is enabled only while
// an entry is chosen. Shown modally through the dialog seam.
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

class Tgotof : public QDialog {
  Q_OBJECT
public:
  explicit Tgotof(QWidget* parent = nullptr);

  // The chosen entry, empty when cancelled or none was chosen.
  QString Choose(const QStringList& entries);
  // Shows the entries that contain the filter text.
  void ApplyFilter();

  QLineEdit* edSearch = nullptr;
  QListWidget* list = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateOk();
};
