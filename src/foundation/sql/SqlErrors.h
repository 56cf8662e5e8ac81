// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Failures of the database-access layer. Every message starts with the layer's tag
// (SQL_ERROR_TAG of the activity log) and, for a driver's own message, the driver's
// bracketed name ("[MySQL]", "[SQLite]", "[ODBC]", "[Firebird]").
#include "foundation/sql/Engine.h"

#include <QString>
#include <stdexcept>

class ESqlError : public std::runtime_error {
public:
  explicit ESqlError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  QString Message() const { return message_; }

private:
  QString message_;
};

// The statement ran, but returned no result set where one was asked for (Open on an
// INSERT, for instance). Not a failure of the statement itself.
class ESqlNoResultSet : public ESqlError {
public:
  using ESqlError::ESqlError;
};

// The user cancelled the statement; the message says after how long ("Cancelled after
// 4.2 s").
class ESqlCancelled : public ESqlError {
public:
  using ESqlError::ESqlError;
};

// The connection to the server is gone (the server stopped, the network was cut); the
// connection has been closed and the next connect opens it anew.
class ESqlConnectionLost : public ESqlError {
public:
  using ESqlError::ESqlError;
};

// Builds the message of a driver error: the layer's tag, the driver's name and its text.
QString SqlDriverMessage(TEngine engine, const QString& text);
// The message of a failure of the layer itself (no driver name).
QString SqlLayerMessage(const QString& text);
