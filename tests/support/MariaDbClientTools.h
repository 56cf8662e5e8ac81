// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MariaDB's own command-line tools against the test server, for comparing what they write
// and load with what the program does: `mariadb-dump` and the `mariadb` client. The
// password goes through a temporary options file of mode 0600, never the command line.
#include "support/MariaDbTestServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TToolRun {
  bool ok = false;       // started, ended normally with exit status 0
  QByteArray output;     // standard output
  QString errorText;     // what went wrong (standard error, or why it did not run)
};

// Runs `program` ("mariadb-dump", "mariadb") with the server's address and user, then
// `arguments`; `input` is written to its standard input.
TToolRun RunMariaDbTool(const TMariaDbTestServer& server, const QString& program, const QStringList& arguments,
                        const QByteArray& input = QByteArray());
