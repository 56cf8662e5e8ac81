#include "ui/main/TScriptFiles.h"

#include "catalog/selection/ScriptFileRun.h"
#include "foundation/Dialogs.h"
#include "foundation/log/TLog.h"
#include "ui/WidgetNames.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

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
  int failed = 0;
  {
    // A failing file is logged and the next one runs; one box tells about the failures at the end.
    const TLog::THeldErrorBoxes held(Log());
    for (int i = 0; i < lbFiles_->count(); ++i) {
      lbFiles_->setCurrentRow(i);
      if (!ExecuteScriptFile(db_, lbFiles_->item(i)->text())) ++failed;
    }
  }
  if (failed > 0)
    DlgChyba(QStringLiteral("%1 of %2 script files failed - see the log.").arg(failed).arg(lbFiles_->count()));
  accept();
}
