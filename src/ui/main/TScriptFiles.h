// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "scriptFiles": the files dropped on the main window, listed; "Execute all" runs each file in
// list order against the connection (selecting it in the list while it runs), then closes. A
// failing file stops the run there (its error logged; the files after it stay unrun) and one
// box at the end names it.
#include <QDialog>
#include <QStringList>

class QListWidget;
class TDb;

class TScriptFiles : public QDialog {
  Q_OBJECT
public:
  TScriptFiles(TDb& db, const QStringList& files, QWidget* parent = nullptr);

  QListWidget* Files() const { return lbFiles_; }
  // "Execute all".
  void ExecuteAll();

private:
  TDb& db_;
  QListWidget* lbFiles_;
};
