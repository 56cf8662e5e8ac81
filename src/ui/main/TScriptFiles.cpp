// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TScriptFiles.h"

#include "catalog/TDb.h"
#include "foundation/Dialogs.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "ui/WidgetNames.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The list keeps the files in the order given, which is the order "Execute all" runs them;
// "Cancel" rejects without running any file.
TScriptFiles::TScriptFiles(TDb& db, const QStringList& files, QWidget* parent) : QDialog(parent), db_(db) {
  Named(this, QStringLiteral("scriptFiles"));
  setWindowTitle(QStringLiteral("scriptFiles"));
  setAccessibleName(QStringLiteral("Script files to run"));
  lbFiles_ = Named(new QListWidget(this), QStringLiteral("lbFiles"), QStringLiteral("Script files"));
  lbFiles_->addItems(files);
  auto* execute = Named(new QPushButton(QStringLiteral("Execute all"), this), QStringLiteral("btnExecuteAll"));
  auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(execute);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbFiles_);
  layout->addLayout(buttons);
  resize(600, 300);
  connect(execute, &QPushButton::clicked, this, &TScriptFiles::ExecuteAll);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TScriptFiles::ExecuteAll() {
  const int count = lbFiles_->count();
  // Index of the first failing file; -1 means every file so far ran, and the loop stops at the
  // first failure.
  int failed = -1;
  {
    // The runner's error boxes are held: one box at the end tells where the run stopped.
    const TLog::THeldErrorBoxes held(Log());
    for (int i = 0; i < count && failed < 0; ++i) {
      lbFiles_->setCurrentRow(i);
      bool ran = false;
      try {
        // A false result and an ESqlError both count as a failure of this file.
        ran = db_.ExecuteFile(lbFiles_->item(i)->text());
      } catch (const ESqlError&) {
        // Already logged by the runner with the failing statement.
      }
      if (!ran) failed = i;
    }
  }
  // The held block has ended here, before the summary box.
  if (failed >= 0) {
    const QString file = lbFiles_->item(failed)->text();
    // Files left after the failing one; e.g. 5 files failing at index 1 leaves 3 unrun.
    const int notRun = count - failed - 1;
    DlgChyba(notRun == 0 ? QStringLiteral("The script file %1 failed - see the log.").arg(file)
                         : QStringLiteral("The script file %1 failed - see the log. The %2 script files after it were "
                                          "not run.")
                               .arg(file)
                               .arg(notRun));
  }
  // The dialog is accepted after a failure too.
  accept();
}
