// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MariaDB test server as a judge of the read-only check: a scratch database with a
// sentinel table, and a sentinel file the server can read. A text runs there in a read-only
// transaction on a connection that takes several statements at once, so only the check
// stands between the text and the sentinels; afterwards neither may have changed or been
// read. The server is the one the test command starts (KESTREL_TEST_MARIADB_* in the
// environment); without one the judge is absent.
#include <QByteArray>
#include <QString>

class TFuzzMariaDb {
public:
  // The judge, made on first use; nullptr when the environment names no server. A named
  // server that cannot be reached fails the run.
  static TFuzzMariaDb* Get();

  // Runs `text` and checks the sentinels.
  void Judge(const QByteArray& text);

private:
  TFuzzMariaDb() = default;
  void Connect();
  void Prepare();
  // Runs a statement of the judge's own; fails the run when it fails.
  void Own(const QByteArray& statement);
  QByteArray Scalar(const QByteArray& statement);

  void* mysql_ = nullptr;
  QString sentinelPath_;
  QByteArray sentinelText_;
  QByteArray tablesBefore_;
};
