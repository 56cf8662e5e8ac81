// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/PostgresBatch.h"

#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TDbTask.h"

#include <libpq-fe.h>
#include <memory>

namespace {
// The PGresult is cleared by PQclear when its TResult leaves scope, including when Fail throws
// while the TResult is held.
struct TResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using TResult = std::unique_ptr<PGresult, TResultFree>;

// The column type the program works with, by the type's oid (the built-in types' fixed oids).
TFieldType FieldTypeOfOid(Oid type) {
  switch (type) {
    case 16: return TFieldType::Boolean;      // bool
    case 17: return TFieldType::Bytes;        // bytea
    case 20: return TFieldType::LargeInt;     // int8
    case 21:                                  // int2
    case 23: return TFieldType::Integer;      // int4
    case 700:                                 // float4
    case 701:                                 // float8
    case 1700: return TFieldType::Float;      // numeric
    case 1082: return TFieldType::Date;       // date
    case 1083: return TFieldType::Time;       // time
    case 1114: return TFieldType::DateTime;   // timestamp (a timestamptz stays text: it carries its zone)
    default: return TFieldType::String;
  }
}

// The result's own fields come first: the primary message, then detail and hint, each on a line of
// its own. Without a result or a primary field, the connection's last message is used, trimmed.
QString ErrorText(const PGresult* res, PGconn* conn) {
  const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  if (primary == nullptr) return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
  QString text = QString::fromUtf8(primary);
  if (const char* detail = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL)) text += QLatin1Char('\n') + QString::fromUtf8(detail);
  if (const char* hint = PQresultErrorField(res, PG_DIAG_MESSAGE_HINT)) text += QLatin1Char('\n') + QString::fromUtf8(hint);
  return text;
}

// The connection's status decides the exception. ESqlConnectionLost means the connection is gone;
// ESqlError means it is still usable, because the queued results were drained.
[[noreturn]] void Fail(const PGresult* res, PGconn* conn) {
  QString text = ErrorText(res, conn);
  if (text.isEmpty()) text = QStringLiteral("Unknown database error.");
  // The results still queued are read off, so the connection can take the next statement.
  while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
  if (PQstatus(conn) != CONNECTION_OK) throw ESqlConnectionLost(SqlDriverMessage(TEngine::Postgres, text));
  throw ESqlError(SqlDriverMessage(TEngine::Postgres, text));
}

void ReadRows(const PGresult* res, PGconn* conn, TSqlResult& result) {
  const int cols = PQnfields(res);
  QVector<TSqlColumn> columns;
  columns.reserve(cols);
  for (int c = 0; c < cols; ++c) columns.push_back({QString::fromUtf8(PQfname(res, c)), FieldTypeOfOid(PQftype(res, c))});
  result.Clear();
  result.SetColumns(std::move(columns));
  const int rows = PQntuples(res);
  for (int r = 0; r < rows; ++r) {
    // FetchGoesOn is asked once per row with the 1-based count of rows. When it says stop, the
    // results still queued are drained before the throw, so the connection can take the next
    // query.
    if (!FetchGoesOn(r + 1, result)) {
      while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
      throw ESqlError(SqlLayerMessage(QStringLiteral("The fetch was stopped.")));
    }
    result.BeginRow();
    for (int c = 0; c < cols; ++c) {
      if (PQgetisnull(res, r, c)) {
        result.AddNull();
        continue;
      }
      // The value's length comes from PQgetlength, not from a terminator; every cell is stored as
      // the server's text.
      result.AddCell(std::string_view(PQgetvalue(res, r, c), static_cast<size_t>(PQgetlength(res, r, c))));
    }
    result.EndRow();
  }
}
} // namespace

// PQsendQueryParams with zero parameters goes through the extended protocol, which refuses more
// than one statement. PQsendQuery takes a ";"-separated batch.
TBatchOutcome RunPostgresBatch(PGconn* conn, const QByteArray& utf8, bool singleStatement, TSqlResult& result) {
  if (conn == nullptr) throw ESqlError(SqlLayerMessage(QStringLiteral("The database is not connected.")));
  const int sent = singleStatement ? PQsendQueryParams(conn, utf8.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
                                   : PQsendQuery(conn, utf8.constData());
  if (sent != 1) Fail(nullptr, conn);
  TBatchOutcome outcome;
  // Results are read until PQgetResult returns null. The caller's `result` is overwritten only
  // with a fully read set, so the last tuple set wins, and a throw during a fetch leaves `result`
  // as it was. rowsAffected ends as the last command's count.
  while (PGresult* next = PQgetResult(conn)) {
    const TResult res(next);
    switch (PQresultStatus(res.get())) {
      case PGRES_TUPLES_OK: {
        TSqlResult fetched;
        ReadRows(res.get(), conn, fetched);
        result = std::move(fetched);
        outcome.hasResultSet = true;
        break;
      }
      case PGRES_COMMAND_OK: {
        bool ok = false;
        // For a command without a count, such as CREATE TABLE, PQcmdTuples gives an empty string,
        // toLongLong fails and the count is 0. "INSERT 0 3" gives "3", so the count is 3.
        const qint64 rows = QByteArray(PQcmdTuples(res.get())).toLongLong(&ok);
        outcome.rowsAffected = ok ? rows : 0;
        break;
      }
      case PGRES_EMPTY_QUERY:
        break;
      case PGRES_COPY_IN:
        // COPY through the client is not served here: the copy ends at once, as failed.
        PQputCopyEnd(conn, "COPY FROM STDIN is not served here");
        break;
      // With async 0, PQgetCopyData blocks until each row arrives. The rows are freed unread until
      // it returns -1 (the copy is done) or -2 (an error).
      case PGRES_COPY_OUT: {
        char* buffer = nullptr;
        while (PQgetCopyData(conn, &buffer, 0) > 0) PQfreemem(buffer);
        break;
      }
      default:
        Fail(res.get(), conn);
    }
  }
  // A dropped connection also ends the PQgetResult loop with null, so the status is checked once
  // more after it.
  if (PQstatus(conn) != CONNECTION_OK)
    throw ESqlConnectionLost(SqlDriverMessage(TEngine::Postgres, QString::fromUtf8(PQerrorMessage(conn)).trimmed()));
  return outcome;
}

namespace {
// The copy's data goes in pieces of this size, with a look at Cancel between them.
constexpr qsizetype kCopyPiece = qsizetype{256} * 1024;

qint64 CommandRows(PGresult* res) {
  bool ok = false;
  const qint64 rows = QByteArray(PQcmdTuples(res)).toLongLong(&ok);
  return ok ? rows : 0;
}
} // namespace

TBatchOutcome RunPostgresCopyIn(PGconn* conn, const QByteArray& statement, const QByteArray& rows) {
  if (conn == nullptr) throw ESqlError(SqlLayerMessage(QStringLiteral("The database is not connected.")));
  // The first result must be PGRES_COPY_IN. A statement that succeeds without starting a copy has
  // its remaining results drained and gets the layer's error; a failing statement goes to Fail
  // with the server's message.
  if (PQsendQuery(conn, statement.constData()) != 1) Fail(nullptr, conn);
  {
    const TResult started(PQgetResult(conn));
    const ExecStatusType status = started ? PQresultStatus(started.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COPY_IN) {
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) Fail(started.get(), conn);
      while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
      throw ESqlError(SqlLayerMessage(QStringLiteral("The statement before the rows started no copy from the client.")));
    }
  }
  const char* stopped = nullptr;
  // The rows go in pieces of 256 KiB, and TaskGoesOn is checked before each piece, so a stop takes
  // effect between pieces. For 600 KiB the pieces start at 0, 256 and 512 KiB, and the last is 88
  // KiB.
  for (qsizetype at = 0; at < rows.size() && stopped == nullptr; at += kCopyPiece) {
    if (!TaskGoesOn()) {
      stopped = "stopped by the user";
      break;
    }
    const int length = static_cast<int>(qMin(kCopyPiece, rows.size() - at));
    if (PQputCopyData(conn, rows.constData() + at, length) != 1) stopped = "the rows could not be sent";
  }
  // A non-null `stopped` makes the server end the copy as failed. Its error then comes back as a
  // result that is not PGRES_COMMAND_OK and reaches Fail.
  if (PQputCopyEnd(conn, stopped) != 1) Fail(nullptr, conn);
  TBatchOutcome outcome;
  while (PGresult* next = PQgetResult(conn)) {
    const TResult res(next);
    if (PQresultStatus(res.get()) != PGRES_COMMAND_OK) Fail(res.get(), conn);
    outcome.rowsAffected = CommandRows(res.get());
  }
  if (PQstatus(conn) != CONNECTION_OK)
    throw ESqlConnectionLost(SqlDriverMessage(TEngine::Postgres, QString::fromUtf8(PQerrorMessage(conn)).trimmed()));
  return outcome;
}
