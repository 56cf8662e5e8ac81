// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/MariaDbBatch.h"

#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TDbTask.h"

#include <QSqlDriver>
#include <memory>
#include <mysql.h>

namespace {
struct ResultDeleter {
  void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
};
using Result = std::unique_ptr<MYSQL_RES, ResultDeleter>;

// The character-set number of binary strings: a BLOB column in it holds bytes, not text.
constexpr unsigned kBinaryCharset = 63;

[[noreturn]] void Fail(MYSQL* mysql) {
  QString text = QString::fromUtf8(mysql_error(mysql)).trimmed();
  if (text.isEmpty()) text = QStringLiteral("Unknown database error.");
  const QString message = SqlDriverMessage(TEngine::MySql, text);
  // The server or the network is gone ("server has gone away", "lost connection", shutdown,
  // killed connection): the connection is closed and opened anew by the next connect.
  switch (mysql_errno(mysql)) {
    case 2006:
    case 2013:
    case 2055:
    case 1053:
    case 1927: throw ESqlConnectionLost(message);
    default: throw ESqlError(message);
  }
}

bool IsBlob(const MYSQL_FIELD& f) {
  switch (f.type) {
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB: return f.charsetnr == kBinaryCharset;
    default: return false;
  }
}

TFieldType TypeOf(const MYSQL_FIELD& f) {
  switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR: return TFieldType::Integer;
    case MYSQL_TYPE_LONG: return (f.flags & UNSIGNED_FLAG) ? TFieldType::LargeInt : TFieldType::Integer;
    case MYSQL_TYPE_LONGLONG: return TFieldType::LargeInt;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: return TFieldType::Float;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return TFieldType::String;  // kept exact, as Qt's high precision does
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return TFieldType::Date;
    case MYSQL_TYPE_TIME: return TFieldType::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return TFieldType::DateTime;
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY: return TFieldType::Bytes;
    default: break;
  }
  if (IsBlob(f)) return TFieldType::Blob;
  return f.charsetnr == kBinaryCharset ? TFieldType::Bytes : TFieldType::String;
}

void Fetch(MYSQL_RES* res, TSqlResult& result) {
  const unsigned cols = mysql_num_fields(res);
  const MYSQL_FIELD* fields = mysql_fetch_fields(res);
  QVector<TSqlColumn> columns;
  QVector<bool> blobs;
  columns.reserve(static_cast<qsizetype>(cols));
  for (unsigned c = 0; c < cols; ++c) {
    columns.push_back({QString::fromUtf8(fields[c].name, static_cast<qsizetype>(fields[c].name_length)), TypeOf(fields[c])});
    blobs.push_back(IsBlob(fields[c]));
  }
  result.Clear();
  result.SetColumns(std::move(columns));
  qint64 rows = 0;
  while (MYSQL_ROW row = mysql_fetch_row(res)) {
    if (!FetchGoesOn(++rows, result)) throw ESqlError(SqlLayerMessage(QStringLiteral("The fetch was stopped.")));
    const unsigned long* lengths = mysql_fetch_lengths(res);
    result.BeginRow();
    for (unsigned c = 0; c < cols; ++c) {
      if (!row[c]) {
        result.AddNull();
        continue;
      }
      result.AddCell(std::string_view(row[c], lengths[c]), blobs[static_cast<qsizetype>(c)] ? TSqlResult::Blob : TSqlResult::None);
    }
    result.EndRow();
  }
}
} // namespace

MYSQL* MariaDbHandle(const QSqlDatabase& db) {
  if (!db.isValid() || !db.isOpen() || !db.driver()) return nullptr;
  const QVariant v = db.driver()->handle();
  // Qt names the type "MYSQL*" where it declares it and "st_mysql*" where the compiler names it.
  if (!v.isValid() || (qstrcmp(v.typeName(), "MYSQL*") != 0 && qstrcmp(v.typeName(), "st_mysql*") != 0)) return nullptr;
  return *static_cast<MYSQL* const*>(v.constData());
}

TBatchOutcome RunMariaDbBatch(MYSQL* mysql, const QByteArray& bytes, TSqlResult& result) {
  if (mysql_real_query(mysql, bytes.constData(), static_cast<unsigned long>(bytes.size())) != 0) Fail(mysql);
  TBatchOutcome outcome;
  for (;;) {
    Result res(mysql_store_result(mysql));
    if (res) {
      TSqlResult fetched;
      Fetch(res.get(), fetched);
      result = std::move(fetched);
      outcome.hasResultSet = true;
    } else if (mysql_field_count(mysql) != 0) {
      Fail(mysql);  // a result set that could not be read
    } else {
      const my_ulonglong affected = mysql_affected_rows(mysql);
      outcome.rowsAffected = affected == static_cast<my_ulonglong>(-1) ? 0 : static_cast<qint64>(affected);
    }
    const int next = mysql_next_result(mysql);
    if (next > 0) Fail(mysql);
    if (next < 0) break;
  }
  return outcome;
}

TMariaDbOneStatement::TMariaDbOneStatement(MYSQL* mysql) : mysql_(mysql) {
  if (mysql_set_server_option(mysql_, MYSQL_OPTION_MULTI_STATEMENTS_OFF) != 0) Fail(mysql_);
}

TMariaDbOneStatement::~TMariaDbOneStatement() {
  // A lost connection has nothing to restore; a new one starts with the driver's own options.
  mysql_set_server_option(mysql_, MYSQL_OPTION_MULTI_STATEMENTS_ON);
}
