// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A failed exchange with the AI service (or a request that was not sent); the message is
// meant for the chat.
#include <QString>
#include <stdexcept>

class EAiError : public std::runtime_error {
public:
  explicit EAiError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  QString Message() const { return message_; }

private:
  QString message_;
};
