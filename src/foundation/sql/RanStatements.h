// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statements a database thread ran in the background, noted there and written to the
// activity log on the window's thread (the log is the window's).
#include <QString>
#include <QtGlobal>
#include <vector>

struct TRanStatement {
  QString text;
  qint64 rows = 0;
  double ms = 0;
  QString error;  // empty when it ran
};

// Each statement with its rows and time, or its error.
void LogRanStatements(const std::vector<TRanStatement>& statements);
