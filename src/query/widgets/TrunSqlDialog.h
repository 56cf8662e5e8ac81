// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "Question" that shows a generated statement for confirmation: the message in
// bold, the statement in an editable SQL editor, "Run it" and "Cancel". TrunSql (logic)
// asks through it once InstallRunSqlDialog has run (the program does that at start-up).
#include <QDialog>

class QLabel;
class QPushButton;
class TsqlMemo2;

class TrunSqlDialog : public QDialog {
  Q_OBJECT
public:
  explicit TrunSqlDialog(QWidget* parent = nullptr);

  void SetQuestion(const QString& message, const QString& statement);
  QString Statement() const;

  QLabel* lblMessage = nullptr;
  TsqlMemo2* mmoSql = nullptr;
  QPushButton* OKBtn = nullptr;      // "Run it"
  QPushButton* CancelBtn = nullptr;  // "Cancel"
  QLabel* lblTemplate = nullptr;     // hidden
  QPushButton* btnEditTemplate = nullptr;  // "Edit template", hidden
};

// Makes TrunSql::showQuestion ask through a modal TrunSqlDialog (via the dialog seam).
void InstallRunSqlDialog();
