// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tunnel that could not be opened, with the step that failed.
#include <QString>
#include <stdexcept>

enum class TSshStep {
  Reach,    // the SSH host did not answer
  HostKey,  // its key is changed, or the user did not trust an unknown one
  SignIn,   // the SSH host refused the user
  Forward   // the SSH host could not reach the database
};

class ESshError : public std::runtime_error {
public:
  ESshError(TSshStep step, const QString& message) : std::runtime_error(message.toStdString()), step_(step), message_(message) {}
  TSshStep Step() const { return step_; }
  QString Message() const { return message_; }

private:
  TSshStep step_;
  QString message_;
};
