// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A streamed answer of an OpenAI-compatible chat endpoint ("stream": true): server-sent
// events, one "data: {json}" line each, whose choices[0].delta.content pieces make up the
// message, ended by "data: [DONE]". Bytes may arrive cut anywhere.
#include <QByteArray>
#include <QString>
#include <string>

class TChatStream {
public:
  // Takes the next bytes of the answer; true when the message grew.
  bool Feed(const QByteArray& bytes);
  // The message so far.
  QString Content() const { return QString::fromStdString(content_); }
  // At least one event came: the answer is a stream, not one JSON object.
  bool Streamed() const { return events_ > 0; }
  bool Done() const { return done_; }
  // The model named by the events; empty when none was.
  QString Model() const { return QString::fromStdString(model_); }
  // The message of an error event; empty when none came.
  QString Error() const { return QString::fromStdString(error_); }

private:
  bool TakeLine(const QByteArray& line);

  QByteArray pending_;  // the start of a line not ended yet
  std::string content_;
  std::string model_;
  std::string error_;
  int events_ = 0;
  bool done_ = false;
};

// What the chat shows of a message that is still arriving. The endpoint is asked for the
// assistant's answer object; while it comes, the text of its "text_response" so far is shown
// (an object in a ```json fence too); a message that is no object shows as it is; nothing
// while the object's text has not begun.
QString StreamedAnswerText(const QString& content);
