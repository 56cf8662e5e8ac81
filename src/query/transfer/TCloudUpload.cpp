// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/transfer/TCloudUpload.h"

#include "query/SqlEditorText.h"

#include <QJsonObject>

// The breaks are turned into CR LF first, so that TransferLine, which splits on CR LF, sees the
// same lines as the count. An empty text counts as one line.
void TCloudUpload::Reset(const QString& text) {
  SourceText = ToCrLf(text);
  SourceLines = TransferLineCount(SourceText);
  ActualLine = 1;
  code.clear();
  pass.clear();
  sid.clear();
}

TTransferStep TCloudUpload::Open(const TTransferRelay& relay) {
  const TRelayAnswer answer = relay.Get(QStringLiteral("/ajax-cloud-new?lines=") + QString::number(SourceLines));
  if (!answer.Answered()) return NotAnswered(answer);
  QJsonObject object;
  QString newCode;
  QString newPass;
  QString newSid;
  // All three of code, pass and sid must be present, and the members are set only afterwards, so a
  // failed open keeps the old values.
  if (!ReadJsonObject(answer.text, object) || !JsonText(object, QStringLiteral("code"), newCode) ||
      !JsonText(object, QStringLiteral("pass"), newPass) || !JsonText(object, QStringLiteral("sid"), newSid)) {
    return UnreadableAnswer(QStringLiteral("The relay did not open the transfer."), answer.text);
  }
  code = newCode;
  pass = newPass;
  sid = newSid;
  return {};
}

// progress is the number after "d:" in the answer, or -1 when there is none.
TTransferStep TCloudUpload::ProgressStep(const TRelayAnswer& answer) {
  if (!answer.Answered()) return NotAnswered(answer);
  TTransferStep step;
  step.progress = TransferProgress(answer.text);
  return step;
}

TTransferStep TCloudUpload::Upload(const TTransferRelay& relay) {
  TTransferStep step = ProgressStep(relay.Post(
      QStringLiteral("/ajax-cloud-upload"),
      {{QStringLiteral("sid"), sid}, {QStringLiteral("i"), QString::number(ActualLine)}, {QStringLiteral("t"), TransferLine(SourceText, ActualLine)}}));
  if (!step.Ok()) return step;
  // A failed request has already returned, so the same line is sent again on the next call. On the
  // last line ActualLine stays where it is.
  if (ActualLine >= SourceLines) step.finished = true;
  else ++ActualLine;
  return step;
}

TTransferStep TCloudUpload::Ping(const TTransferRelay& relay) {
  TTransferStep step = ProgressStep(relay.Post(QStringLiteral("/ajax-cloud-ping"), {{QStringLiteral("sid"), sid}}));
  // An answer without "d:" gives progress -1, which never finishes.
  step.finished = step.Ok() && step.progress >= SourceLines;
  return step;
}
