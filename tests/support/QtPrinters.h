// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable values in test failures: Qt's strings and string lists print as their text
// rather than as bytes. Every test file gets this header first (see tests/CMakeLists.txt).
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (i > 0) *os << ", ";
    PrintTo(list[i], os);
  }
  *os << '}';
}
