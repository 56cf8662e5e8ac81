// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The receiving side of a transfer: logs in with the code and the password the sending
// computer shows, then fetches the text one line a step, asking again for a line the
// sender has not uploaded yet. A step that fails leaves the state as it was.
#include "query/transfer/TTransferRelay.h"
#include "query/transfer/TTransferStep.h"

class TCloudDownload {
public:
  // Empty text, no lines known, the first line next.
  void Reset();
  // Logs in; fills sid and SourceLines. An answer that is no object with "sid" and a
  // positive "lines" is Unreadable.
  TTransferStep Login(const TTransferRelay& relay, const QString& code, const QString& password);
  // Fetches line ActualLine: `waiting` while the relay has not got it ("w" is "1"), else the
  // line is added to SourceText, `progress` is how many lines the sender has uploaded, and
  // ActualLine advances; `finished` with the last line.
  TTransferStep Download(const TTransferRelay& relay);

  QString SourceText;  // the lines received so far, joined by CR LF
  int SourceLines = -1;
  int ActualLine = 1;
  QString sid;
};
