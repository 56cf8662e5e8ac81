// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/Tcloud.h"

#include "foundation/Dialogs.h"
#include "platform/widgets/SpokenNames.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// 200 ms between uploaded lines, 2000 ms between progress questions.
constexpr int kSendMs = 200;
constexpr int kPingMs = 2000;

// The code, password and session are shown for copying, never typed here.
QLineEdit* ReadOnlyBox(QWidget* parent, const QString& name, const QString& spoken) {
  auto* box = Named(new QLineEdit(parent), name, spoken);
  box->setReadOnly(true);
  return box;
}
}  // namespace

Tcloud::Tcloud(QWidget* parent) : TTransferDialog(parent) {
  Named(this, QStringLiteral("cloud"));
  setWindowTitle(QStringLiteral("Export to another computer"));
  auto* layout = new QVBoxLayout(this);
  for (const QString& step : {QStringLiteral("1. Open the Kestrel program on the target computer"),
                              QStringLiteral("2. Go to the Query 1 tab on the target computer"), QStringLiteral("3. Press CTRL + F7"),
                              QStringLiteral("4. Return here and continue with the UPLOAD button")})
    layout->addWidget(new QLabel(step, this));

  pnlTop = Named(new QWidget(this), QStringLiteral("pnlTop"));
  ECode = ReadOnlyBox(pnlTop, QStringLiteral("ECode"), QStringLiteral("Code"));
  EPassword = ReadOnlyBox(pnlTop, QStringLiteral("EPassword"), QStringLiteral("Password"));
  ESid = ReadOnlyBox(pnlTop, QStringLiteral("ESid"), QStringLiteral("Session"));
  ESid->hide();
  pbUpload = Named(new QProgressBar(pnlTop), QStringLiteral("pbUpload"), QStringLiteral("Lines uploaded"));
  lblWaiting = Named(new QLabel(QStringLiteral("waiting for another computer..."), pnlTop), QStringLiteral("lblWaiting"));
  pbDownload = Named(new QProgressBar(pnlTop), QStringLiteral("pbDownload"), QStringLiteral("Lines received"));
  auto* fields = new QFormLayout(pnlTop);
  fields->addRow(QStringLiteral("Code:"), ECode);
  fields->addRow(QStringLiteral("Password:"), EPassword);
  fields->addRow(ESid);
  fields->addRow(pbUpload);
  fields->addRow(lblWaiting);
  fields->addRow(pbDownload);
  layout->addWidget(pnlTop);

  btnUpload = Named(new QPushButton(QStringLiteral("Upload"), this), QStringLiteral("btnUpload"));
  btnUpload->setDefault(true);
  btnClose = Named(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("btnClose"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnUpload);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  connect(btnUpload, &QPushButton::clicked, this, &Tcloud::btnUploadClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

  // Both timers are handed to the base, so closing and ShowFailure stop them.
  Timer1 = new QTimer(this);
  Timer1->setInterval(kSendMs);
  TimerPing = new QTimer(this);
  TimerPing->setInterval(kPingMs);
  connect(Timer1, &QTimer::timeout, this, &Tcloud::Timer1Timer);
  connect(TimerPing, &QTimer::timeout, this, &Tcloud::TimerPingTimer);
  SetTimers({Timer1, TimerPing});
  setMinimumWidth(420);
}

// The text is handed to the upload before showing, and the boxes are cleared of a previous run;
// the panel stays hidden until a transfer is opened.
int Tcloud::Start(const QString& text) {
  upload.Reset(text);
  btnUpload->show();
  btnUpload->setEnabled(true);
  pnlTop->hide();
  pbDownload->hide();
  for (QLineEdit* box : {ECode, EPassword, ESid}) box->clear();
  return ShowModal();
}

// The enabled check turns away clicks while an opening request runs. Cancelled means the dialog
// closed meanwhile, so nothing else is touched. A failure enables the button again for another
// try. On success both bars span 0 to SourceLines, e.g. 0 to 120 for 120 lines, and Timer1 starts
// the uploads.
void Tcloud::btnUploadClick() {
  if (Closing() || !btnUpload->isEnabled()) return;
  btnUpload->setEnabled(false);  // one transfer at a time, also while it is being opened
  const TTransferStep step = upload.Open(Relay());
  if (step.outcome == TStepOutcome::Cancelled) return;
  if (!step.Ok()) {
    ShowFailure(step);
    btnUpload->setEnabled(true);
    return;
  }
  ECode->setText(upload.code);
  EPassword->setText(upload.pass);
  ESid->setText(upload.sid);
  for (QProgressBar* bar : {pbUpload, pbDownload}) {
    bar->setRange(0, upload.SourceLines);
    bar->setValue(0);
  }
  pbDownload->hide();
  pnlTop->show();
  SetWaitCursor(true);
  btnUpload->hide();
  Timer1->start();
}

// The timer is stopped first so no second step starts while this one runs. The upload bar shows
// ActualLine from before the request. After cancel, failure or the last step the timer stays off.
bool Tcloud::StepFinished(QTimer* timer, const std::function<TTransferStep()>& request) {
  timer->stop();
  pbUpload->setValue(upload.ActualLine);
  const TTransferStep step = request();
  if (step.outcome == TStepOutcome::Cancelled) return false;
  if (!step.Ok()) {
    ShowFailure(step);
    return false;
  }
  ApplyProgress(step.progress);
  if (step.finished) return true;
  timer->start();
  return false;
}

// After the last line the wait cursor goes and the progress questions begin.
void Tcloud::Timer1Timer() {
  if (!StepFinished(Timer1, [this] { return upload.Upload(Relay()); })) return;
  SetWaitCursor(false);
  TimerPing->start();
}

// Once the other side has every line, "Done" is shown and accept() makes Start return
// QDialog::Accepted.
void Tcloud::TimerPingTimer() {
  if (!StepFinished(TimerPing, [this] { return upload.Ping(Relay()); })) return;
  DlgSprava(QStringLiteral("Done"));
  accept();
}

// A negative progress means the answer reported none. Larger values are clamped: 130 with a
// maximum of 120 shows 120.
void Tcloud::ApplyProgress(int progress) {
  if (progress < 0) return;
  pbDownload->show();
  pbDownload->setValue(qMin(progress, pbDownload->maximum()));
}
