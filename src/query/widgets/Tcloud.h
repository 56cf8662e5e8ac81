// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Export to another computer": opens a transfer on the relay, shows its code and password
// for the user to type on the other computer, uploads the text one line every 200 ms and
// then asks every 2 s how far the other computer has got; "Done" when it has every line.
// Each timer is off while its request runs, so no two requests overlap.
#include "query/transfer/TCloudUpload.h"
#include "query/widgets/TTransferDialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class Tcloud : public TTransferDialog {
  Q_OBJECT
public:
  explicit Tcloud(QWidget* parent = nullptr);

  // Ready to send `text` ("Upload" shown, the panel and the download bar hidden), then
  // shown modally; QDialog::Accepted once the other computer has the whole text.
  int Start(const QString& text);

  void btnUploadClick();
  void Timer1Timer();
  void TimerPingTimer();

  TCloudUpload upload;
  QPushButton* btnUpload = nullptr;
  QPushButton* btnClose = nullptr;
  QWidget* pnlTop = nullptr;
  QLineEdit* ECode = nullptr;
  QLineEdit* EPassword = nullptr;
  QLineEdit* ESid = nullptr;  // hidden
  QProgressBar* pbUpload = nullptr;
  QLabel* lblWaiting = nullptr;
  QProgressBar* pbDownload = nullptr;
  QTimer* Timer1 = nullptr;     // 200 ms: the next line
  QTimer* TimerPing = nullptr;  // 2 s: the other side's progress

private:
  // One timed step with its timer off: the upload bar shows the line, the request runs, and
  // its progress is shown. True when it was the last step; otherwise the timer runs again
  // (unless the step failed or the dialog was closed).
  bool StepFinished(QTimer* timer, const std::function<TTransferStep()>& request);
  // Shows the other side's progress when the answer reported one.
  void ApplyProgress(int progress);
};
