// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/transfer/TCloudDownload.h"

#include <QJsonObject>

// SourceLines is -1 until Login learns the line count from the relay.
void TCloudDownload::Reset() {
  SourceText.clear();
  SourceLines = -1;
  ActualLine = 1;
  sid.clear();
}

// The members are written only after every check has passed, so a failed login leaves sid and
// SourceLines as they were. A "lines" value of "0", or one that is not a number, makes the answer
// Unreadable.
TTransferStep TCloudDownload::Login(const TTransferRelay& relay, const QString& code, const QString& password) {
  const TRelayAnswer answer =
      relay.Post(QStringLiteral("/ajax-cloud-login"), {{QStringLiteral("code"), code}, {QStringLiteral("password"), password}});
  if (!answer.Answered()) return NotAnswered(answer);
  QJsonObject object;
  QString newSid;
  QString lines;
  if (!ReadJsonObject(answer.text, object) || !JsonText(object, QStringLiteral("sid"), newSid) ||
      !JsonText(object, QStringLiteral("lines"), lines) || lines.toInt() < 1)
    return UnreadableAnswer(QString(), answer.text);
  sid = newSid;
  SourceLines = lines.toInt();
  return {};
}

TTransferStep TCloudDownload::Download(const TTransferRelay& relay) {
  const TRelayAnswer answer =
      relay.Post(QStringLiteral("/ajax-cloud-download"), {{QStringLiteral("sid"), sid}, {QStringLiteral("i"), QString::number(ActualLine)}});
  if (!answer.Answered()) return NotAnswered(answer);
  QJsonObject object;
  if (!ReadJsonObject(answer.text, object))
    return UnreadableAnswer(QStringLiteral("The relay's answer is not a JSON object."), answer.text);
  TTransferStep step;
  QString wait;
  // A waiting step changes nothing, so the next Download asks for the same line again.
  if (JsonText(object, QStringLiteral("w"), wait) && wait == QLatin1String("1")) {
    step.waiting = true;
    return step;
  }
  QString line;
  if (!JsonText(object, QStringLiteral("text"), line))
    return UnreadableAnswer(QStringLiteral("The relay's answer holds no line."), answer.text);
  QString uploaded;
  // "lines" is optional; without it progress stays -1.
  if (JsonText(object, QStringLiteral("lines"), uploaded)) step.progress = uploaded.toInt();
  // CR LF goes before every line except the first: the lines "a" and "b" give "a\r\nb".
  if (ActualLine > 1) SourceText += QStringLiteral("\r\n");
  SourceText += line;
  // Compared before the increment: with SourceLines 3, the third download is finished and
  // ActualLine becomes 4.
  step.finished = ActualLine >= SourceLines;
  ++ActualLine;
  return step;
}
