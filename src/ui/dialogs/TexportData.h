// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Exporting": asks where a table's exported rows go. Each of the three buttons ends the
// dialog with OK and sets the export kind: a file, a new query tab, or a new query tab whose
// text is then sent to another computer.
#include <QDialog>

class QLabel;
class QPushButton;

class TexportData : public QDialog {
  Q_OBJECT
public:
  enum TExportKind { ExportToFile = 0, ExportToQuery = 1, ExportToSecondComputer = 2 };

  explicit TexportData(QWidget* parent = nullptr);

  // The question, and "Condition: " + the text after the query's first " WHERE " (empty
  // when it has none).
  void SetMessages(const QString& question, const QString& query);
  // Shows the dialog modally; true when one of the export buttons ended it.
  bool Ask();
  int expType = ExportToFile;

  QLabel* lblMessage = nullptr;
  QLabel* lblDesc = nullptr;

private:
  QPushButton* KindButton(const QString& name, const QString& caption, TExportKind kind);
};
