// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/PostgresHandle.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <libpq-fe.h>

// The handle is accepted under either type name. The QVariant holds the pointer itself, which is
// read back through constData.
PGconn* PostgresConnHandle(const QSqlDatabase& db) {
  if (!db.isValid() || !db.isOpen() || db.driver() == nullptr) return nullptr;
  const QVariant v = db.driver()->handle();
  // Qt's driver hands its handle out as "pg_conn*" (the struct's own name).
  if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0)) return nullptr;
  return *static_cast<PGconn* const*>(v.constData());
}

// PQTRANS_ACTIVE (a command running) and PQTRANS_UNKNOWN give -1, as does a connection without a
// handle.
int PostgresInTransaction(const QSqlDatabase& db) {
  PGconn* conn = PostgresConnHandle(db);
  if (conn == nullptr) return -1;
  switch (PQtransactionStatus(conn)) {
    case PQTRANS_IDLE: return 0;
    case PQTRANS_INTRANS:
    case PQTRANS_INERROR: return 1;
    case PQTRANS_ACTIVE:
    case PQTRANS_UNKNOWN: break;
  }
  return -1;
}

qint64 PostgresLastValue(const QSqlDatabase& db) {
  const bool inTransaction = PostgresInTransaction(db) == 1;
  QSqlQuery query(db);
  // If the savepoint cannot be set, 0 is returned before lastval() is run.
  if (inTransaction && !query.exec(QStringLiteral("SAVEPOINT kestrel_last_value"))) return 0;
  qint64 value = 0;
  const bool read = query.exec(QStringLiteral("SELECT lastval()")) && query.next();
  if (read) value = query.value(0).toLongLong();
  // finish() releases the SELECT's result before the savepoint commands run on the same query. A
  // lastval() that failed has its savepoint rolled back to, so the transaction is not left failed;
  // the savepoint is released in both cases.
  query.finish();
  if (inTransaction) {
    if (!read) query.exec(QStringLiteral("ROLLBACK TO SAVEPOINT kestrel_last_value"));
    query.exec(QStringLiteral("RELEASE SAVEPOINT kestrel_last_value"));
  }
  return value;
}

namespace {
// The server's notices (a RAISE NOTICE, "there is no transaction in progress") are not
// printed on the program's standard error.
void IgnoreNotice(void*, const char*) {}
} // namespace

void SilencePostgresNotices(const QSqlDatabase& db) {
  if (PGconn* conn = PostgresConnHandle(db)) PQsetNoticeProcessor(conn, &IgnoreNotice, nullptr);
}

TPostgresCanceller::~TPostgresCanceller() { Release(); }

// Any key held before is freed first. A connection without a handle leaves no key, so Send returns
// false.
void TPostgresCanceller::Attach(const QSqlDatabase& db) {
  Release();
  PGconn* conn = PostgresConnHandle(db);
  if (conn == nullptr) return;
  const std::lock_guard lock(mutex_);
  cancel_ = PQgetCancel(conn);
}

void TPostgresCanceller::Release() {
  const std::lock_guard lock(mutex_);
  if (cancel_ != nullptr) PQfreeCancel(cancel_);
  cancel_ = nullptr;
}

// The mutex keeps Release on another thread from freeing the key while PQcancel uses it.
// PQcancel's error text is dropped; only its success is returned.
bool TPostgresCanceller::Send() {
  const std::lock_guard lock(mutex_);
  if (cancel_ == nullptr) return false;
  char error[256] = {};
  return PQcancel(cancel_, error, static_cast<int>(sizeof error)) == 1;
}
