// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editors hold their text with CR LF between lines; a server gets the line breaks any other
// tool on this system would send, so stored routine, trigger and view texts read the same:
// LF for MariaDB/MySQL, SQLite and Firebird. MS SQL keeps CR LF.
#include "foundation/sql/Engine.h"

#include <QString>

// The text with every CR LF written as LF, unless the engine is MS SQL.
QString ServerLineBreaks(const QString& text, TEngine engine);

// While it lives, `text` holds its server form; the text as it was comes back at the end
// of the scope (also when an exception leaves it).
class TServerLineBreaks {
public:
  TServerLineBreaks(QString& text, TEngine engine) : text_(text), shown_(text) {
    text_ = ServerLineBreaks(shown_, engine);
  }
  ~TServerLineBreaks() { text_ = shown_; }
  TServerLineBreaks(const TServerLineBreaks&) = delete;
  TServerLineBreaks& operator=(const TServerLineBreaks&) = delete;

private:
  QString& text_;
  QString shown_;
};
