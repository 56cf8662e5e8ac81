// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Import from another computer": logs in to the relay with the code and the password the
// sending computer shows and fetches the text one line every 200 ms (asking again for a
// line not uploaded yet). The timer is off while its request runs.
#include "query/transfer/TCloudDownload.h"
#include "query/widgets/TTransferDialog.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class Tclouddown : public TTransferDialog {
  Q_OBJECT
public:
  explicit Tclouddown(QWidget* parent = nullptr);

  // Ready for a new transfer (bars hidden, "Download" shown, no text), then shown modally;
  // QDialog::Accepted with the whole text in SourceText().
  int Start();
  QString SourceText() const { return download.SourceText; }

  void btnDownloadClick();
  void Timer1Timer();

  TCloudDownload download;
  QLineEdit* ECode = nullptr;
  QLineEdit* EPassword = nullptr;
  QLineEdit* ESid = nullptr;  // hidden
  QProgressBar* pbUpload = nullptr;
  QProgressBar* pbDownload = nullptr;
  QPushButton* btnDownload = nullptr;
  QPushButton* btnCancel = nullptr;
  QTimer* Timer1 = nullptr;  // 200 ms: the next line

private:
  // A failed step is told and the dialog closes without a result.
  void Fail(const TTransferStep& step);
};
