// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sending side of a transfer: opens it on the relay (which gives the code and the
// password the user types on the other computer), uploads the text one line a step, and
// then asks how many lines the other side has fetched. Each step is one request; a step
// that fails leaves the state as it was, so nothing is counted that did not arrive.
#include "query/transfer/TTransferRelay.h"
#include "query/transfer/TTransferStep.h"

class TCloudUpload {
public:
  // A new transfer of `text`: its lines (CR LF, LF or CR as breaks), the first line next.
  void Reset(const QString& text);
  // "/ajax-cloud-new?lines=" + SourceLines; fills code, pass and sid from the answer.
  TTransferStep Open(const TTransferRelay& relay);
  // Uploads line ActualLine; `finished` when it was the last, else ActualLine advances.
  TTransferStep Upload(const TTransferRelay& relay);
  // Asks for the receiver's progress.
  TTransferStep Ping(const TTransferRelay& relay);

  QString SourceText;  // the text with CR LF breaks
  int SourceLines = 0;
  int ActualLine = 1;
  QString code;
  QString pass;
  QString sid;

private:
  // A request's answer as a step, with the progress it reports.
  static TTransferStep ProgressStep(const TRelayAnswer& answer);
};
