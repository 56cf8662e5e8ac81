// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "ExportColumns": text made from a table's columns, either their names separated by commas
// or a template expanded per column (ColumnTemplate.h), with the templates used before.
#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;

class TExportColumns : public QDialog {
  Q_OBJECT
public:
  explicit TExportColumns(QWidget* parent = nullptr);

  // The table whose columns are used, and its columns in catalog order (set by the caller).
  QString table;
  QStringList columns;

  // Prepares the window (Prepared), shows it modally, then keeps the template (Closed).
  void Execute();
  // On show: "comma separated text" unless a choice was made, the history loaded with its
  // first entry in the template editor, the results regenerated.
  void Prepared();
  // On close: a "defined text" template that is not the newest entry becomes it; the
  // history is written back.
  void Closed();
  // Fills the results from the current choice and template.
  void Regenerate();

  QButtonGroup* rbExport = nullptr;  // 0 "comma separated text", 1 "defined text"
  QRadioButton* rbComma = nullptr;
  QRadioButton* rbDefined = nullptr;
  QWidget* pnlDef = nullptr;
  QComboBox* history = nullptr;
  QPlainTextEdit* mDefinition = nullptr;
  QPlainTextEdit* mResults = nullptr;

private:
  void HistoryChosen(int index);
  QStringList templates_;
};
