// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PostgreSQL's client library behind Qt's QPSQL driver: its connection handle, the state of
// the transaction on it, and the cancel request that stops the statement running on it from
// another thread.
#include <QSqlDatabase>
#include <mutex>

typedef struct pg_conn PGconn;
typedef struct pg_cancel PGcancel;

// The PGconn behind an open QPSQL connection; nullptr when there is none.
PGconn* PostgresConnHandle(const QSqlDatabase& db);
// 1 inside a transaction (also a failed one), 0 outside, -1 unknown.
int PostgresInTransaction(const QSqlDatabase& db);
// The value the session's sequences gave last (lastval()), 0 when none gave one yet. Inside a
// transaction it is read within a savepoint: the failure of a session without one leaves the
// transaction as it was.
qint64 PostgresLastValue(const QSqlDatabase& db);
// The server's notices on this connection go nowhere (not to standard error).
void SilencePostgresNotices(const QSqlDatabase& db);

// The cancel key of one connection, taken on its database thread when it opens; Send may be
// called from any thread while it is held.
class TPostgresCanceller {
public:
  TPostgresCanceller() = default;
  ~TPostgresCanceller();
  TPostgresCanceller(const TPostgresCanceller&) = delete;
  TPostgresCanceller& operator=(const TPostgresCanceller&) = delete;

  // Takes the cancel key of the connection (PQgetCancel); a key held before is freed.
  void Attach(const QSqlDatabase& db);
  void Release();
  // Asks the server to stop the statement the connection runs now (PQcancel); false when no
  // key is held or the request could not be sent.
  bool Send();

private:
  std::mutex mutex_;
  PGcancel* cancel_ = nullptr;
};
