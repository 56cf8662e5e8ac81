// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/Tclouddown.h"

#include "foundation/Dialogs.h"
#include "platform/widgets/SpokenNames.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// 200 ms between line fetches.
constexpr int kFetchMs = 200;
}

// Unlike the sending dialog, code and password are typed here; the session box is read-only and
// hidden.
Tclouddown::Tclouddown(QWidget* parent) : TTransferDialog(parent) {
  Named(this, QStringLiteral("clouddown"));
  setWindowTitle(QStringLiteral("Import from another computer"));
  ECode = Named(new QLineEdit(this), QStringLiteral("ECode"), QStringLiteral("Code"));
  EPassword = Named(new QLineEdit(this), QStringLiteral("EPassword"), QStringLiteral("Password"));
  ESid = Named(new QLineEdit(this), QStringLiteral("ESid"), QStringLiteral("Session"));
  ESid->setReadOnly(true);
  ESid->hide();
  pbUpload = Named(new QProgressBar(this), QStringLiteral("pbUpload"), QStringLiteral("Lines uploaded"));
  pbDownload = Named(new QProgressBar(this), QStringLiteral("pbDownload"), QStringLiteral("Lines received"));
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Code:"), ECode);
  fields->addRow(QStringLiteral("Password:"), EPassword);
  fields->addRow(ESid);
  fields->addRow(pbUpload);
  fields->addRow(pbDownload);

  btnDownload = Named(new QPushButton(QStringLiteral("Download"), this), QStringLiteral("btnDownload"));
  btnDownload->setDefault(true);
  btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnDownload);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  connect(btnDownload, &QPushButton::clicked, this, &Tclouddown::btnDownloadClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  Timer1 = new QTimer(this);
  Timer1->setInterval(kFetchMs);
  connect(Timer1, &QTimer::timeout, this, &Tclouddown::Timer1Timer);
  SetTimers({Timer1});
  setMinimumWidth(360);
}

// Code and password are not cleared, so the last run's values stay; the bars stay hidden until a
// login succeeds.
int Tclouddown::Start() {
  download.Reset();
  pbUpload->hide();
  pbDownload->hide();
  btnDownload->show();
  btnDownload->setEnabled(true);
  ESid->clear();
  return ShowModal();
}

// Empty code or password only shows a message and leaves the button enabled. A cancelled login
// leaves the button disabled, and a failed one closes the dialog through Fail.
void Tclouddown::btnDownloadClick() {
  if (Closing() || !btnDownload->isEnabled()) return;
  if (ECode->text().isEmpty() || EPassword->text().isEmpty()) {
    DlgSprava(QStringLiteral("A username and a password are required."));
    return;
  }
  btnDownload->setEnabled(false);  // one login at a time
  const TTransferStep step = download.Login(Relay(), ECode->text(), EPassword->text());
  if (step.outcome == TStepOutcome::Cancelled) return;
  if (!step.Ok()) {
    Fail(step);
    return;
  }
  ESid->setText(download.sid);
  // Both bars span 0 to the line count the login reported.
  for (QProgressBar* bar : {pbUpload, pbDownload}) {
    bar->setRange(0, download.SourceLines);
    bar->setValue(0);
  }
  Timer1->start();
  btnDownload->hide();
  SetWaitCursor(true);
  pbUpload->show();
  pbDownload->show();
}

// The timer is off while the request runs. The line is read before the request, so the download
// bar shows the lines held before this step. A waiting answer, where the line is not uploaded yet,
// leaves the bars as they are and only asks again. A finished step accepts, and SourceText() then
// holds the whole text.
void Tclouddown::Timer1Timer() {
  Timer1->stop();
  const int line = download.ActualLine;
  const TTransferStep step = download.Download(Relay());
  if (step.outcome == TStepOutcome::Cancelled) return;
  if (!step.Ok()) {
    Fail(step);
    return;
  }
  if (!step.waiting) {
    if (step.progress >= 0) pbUpload->setValue(qMin(step.progress, pbUpload->maximum()));
    pbDownload->setValue(line);
    if (step.finished) {
      accept();
      return;
    }
  }
  Timer1->start();
}

// After the failure is shown, reject() closes the dialog, so Start returns QDialog::Rejected.
void Tclouddown::Fail(const TTransferStep& step) {
  ShowFailure(step);
  reject();
}
