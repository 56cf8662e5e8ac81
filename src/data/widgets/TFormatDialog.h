// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "Conditional formatting": the rules of one table, a panel that adds a rule
// (colour, column, condition, value), a double click that deletes one, and "Save" that
// makes the list the table's rules and writes its format file.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;
class TTable;

class TFormatDialog : public QDialog {
  Q_OBJECT
public:
  explicit TFormatDialog(QWidget* parent = nullptr);

  // Shows the table's rules with its columns to choose from, modally (through the dialog
  // seam). "Save" replaces the table's rules by the list and writes the format file;
  // "Cancel" changes nothing. True when saved.
  bool Edit(TTable& table, const QStringList& columns, const QString& DbId);

  // The rules in the list, in their text form, in list order.
  QStringList Lines() const;

  QListWidget* ListBox = nullptr;          // one entry per rule
  QPushButton* btnAddNewCondition = nullptr;  // "Add new condition"
  QWidget* panelAdd = nullptr;
  QComboBox* cbColor = nullptr;
  QComboBox* cbColumn = nullptr;
  QComboBox* cbCondition = nullptr;
  QLineEdit* edValue = nullptr;
  QPushButton* btnAdd = nullptr;           // "Add"
  QPushButton* btnAddCancel = nullptr;     // "Cancel" of the panel
  QPushButton* btnSave = nullptr;          // "Save"
  QPushButton* btnCancel = nullptr;        // "Cancel"

private:
  void AddLine(const QString& line);
  void AddClick();
  void ShowAddPanel(bool visible);
};
