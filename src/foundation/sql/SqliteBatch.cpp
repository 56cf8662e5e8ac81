// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqliteBatch.h"

#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlParamScan.h"
#include "foundation/sql/TDbTask.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <memory>
#include <sqlite3.h>

namespace {
// Lets each prepared statement be finalized on every way out of the loop, including a throw from
// binding, fetching or the single-statement checks.
struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Reads the handle's latest error text, so it must be called right after the failing call, before
// any other call on the handle replaces that text.
[[noreturn]] void Fail(sqlite3* db) {
  throw ESqlError(SqlDriverMessage(TEngine::Sqlite, QString::fromUtf8(sqlite3_errmsg(db))));
}

// The tests run in order and match substrings, so order decides: "BIGINT" stops at INT, "VARCHAR"
// at CHAR before TEXT, and "DATETIME" is caught before DATE and TIME. A null declaration (an
// expression column) gives Unknown; an unmatched one gives String.
TFieldType TypeOfDeclared(const char* declared) {
  if (!declared) return TFieldType::Unknown;
  const QString t = QString::fromUtf8(declared).toUpper();
  if (t.contains(QLatin1String("INT"))) return TFieldType::LargeInt;
  if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB"))) return TFieldType::String;
  if (t.contains(QLatin1String("TEXT"))) return TFieldType::Memo;
  if (t.contains(QLatin1String("BLOB"))) return TFieldType::Blob;
  if (t.contains(QLatin1String("DATETIME")) || t.contains(QLatin1String("TIMESTAMP"))) return TFieldType::DateTime;
  if (t.contains(QLatin1String("DATE"))) return TFieldType::Date;
  if (t.contains(QLatin1String("TIME"))) return TFieldType::Time;
  if (t.contains(QLatin1String("BOOL"))) return TFieldType::Boolean;
  if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
      t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")))
    return TFieldType::Float;
  return TFieldType::String;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the UTF-8 buffer is freed
// when this returns.
void BindText(sqlite3_stmt* st, int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  sqlite3_bind_text(st, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Binds by name only. The params are looked up without the name's first character, so ":id" looks
// for "id". A name with no matching param binds NULL, as does a param whose value is null.
void Bind(sqlite3_stmt* st, const TSqlParams& params) {
  const int count = sqlite3_bind_parameter_count(st);
  for (int i = 1; i <= count; ++i) {
    const char* rawName = sqlite3_bind_parameter_name(st, i);
    if (!rawName) continue;  // a "?" placeholder: left NULL
    const TSqlParam* param = params.FindParam(QString::fromUtf8(rawName + 1));
    const QVariant v = param ? param->Value() : QVariant();
    if (v.isNull()) {
      sqlite3_bind_null(st, i);
      continue;
    }
    // Every integral type, Bool included, goes as a 64-bit integer, so true is stored as 1.
    switch (v.typeId()) {
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort: sqlite3_bind_int64(st, i, v.toLongLong()); break;
      case QMetaType::Double:
      case QMetaType::Float: sqlite3_bind_double(st, i, v.toDouble()); break;
      case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
      }
      // Dates go as ISO text, "yyyy-MM-dd".
      case QMetaType::QDate: BindText(st, i, v.toDate().toString(QStringLiteral("yyyy-MM-dd"))); break;
      // Milliseconds are written only when non-zero: 12:30:05.250 gives "12:30:05.250", while
      // 12:30:05.000 gives "12:30:05".
      case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        BindText(st, i, dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                      : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        break;
      }
      default: BindText(st, i, v.toString()); break;
    }
  }
}

// Columns and their declared types are read before the first step. The result is cleared only
// here, so a batch whose last statement returns no rows leaves the result untouched.
void FetchAll(sqlite3* db, sqlite3_stmt* st, TSqlResult& result) {
  const int cols = sqlite3_column_count(st);
  QVector<TSqlColumn> columns;
  columns.reserve(cols);
  for (int c = 0; c < cols; ++c)
    columns.push_back({QString::fromUtf8(sqlite3_column_name(st, c)), TypeOfDeclared(sqlite3_column_decltype(st, c))});
  result.Clear();
  result.SetColumns(std::move(columns));
  int rc;
  qint64 rows = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // The row count passed in includes the row about to be added, so a stop leaves exactly the
    // rows already fetched.
    if (!FetchGoesOn(++rows, result)) throw ESqlError(SqlLayerMessage(QStringLiteral("The fetch was stopped.")));
    result.BeginRow();
    for (int c = 0; c < cols; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL: result.AddNull(); break;
        case SQLITE_BLOB: {
          const void* bytes = sqlite3_column_blob(st, c);
          const int n = sqlite3_column_bytes(st, c);
          result.AddCell(std::string_view(static_cast<const char*>(bytes), static_cast<size_t>(n)), TSqlResult::Blob);
          break;
        }
        // Integers and reals are also taken as SQLite's text form; sqlite3_column_bytes comes
        // after sqlite3_column_text, so the length is that of the text.
        default: {
          const unsigned char* text = sqlite3_column_text(st, c);
          const int n = sqlite3_column_bytes(st, c);
          result.AddCell(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(n)));
          break;
        }
      }
    }
    result.EndRow();
  }
  // A failure after some rows leaves those rows in the result before the throw.
  if (rc != SQLITE_DONE) Fail(db);
}
} // namespace

sqlite3* SqliteHandle(const QSqlDatabase& db) {
  if (!db.isValid() || !db.isOpen() || !db.driver()) return nullptr;
  const QVariant v = db.driver()->handle();
  // The driver's handle is read only when the variant's type name is "sqlite3*"; any other driver
  // gives nullptr.
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.constData());
}

TBatchOutcome RunSqliteBatch(sqlite3* db, const QString& text, const TSqlParams& params, TSqlResult& result,
                             bool singleReadOnly) {
  return RunSqliteBatch(db, text.toUtf8(), params, result, singleReadOnly);
}

TBatchOutcome RunSqliteBatch(sqlite3* db, const QByteArray& bytes, const TSqlParams& params, TSqlResult& result,
                             bool singleReadOnly) {
  // SQLite reads a statement text only up to its first NUL: what follows would never run
  // (and the split would not get past it), so such a text runs not at all.
  if (bytes.contains('\0'))
    throw ESqlError(SqlLayerMessage(QStringLiteral("The text holds a NUL character; SQLite cannot read past it.")));
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  TBatchOutcome outcome;
  // Each pass prepares one statement starting at p; SQLite sets tail just past that statement's
  // text.
  while (p < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, p, static_cast<int>(end - p), &raw, &tail);
    Statement st(raw);
    if (rc != SQLITE_OK) Fail(db);
    p = tail ? tail : end;
    if (!st) continue;  // only blanks or comments
    Bind(st.get(), params);
    const bool last = SqlTailIsEmpty(p, end);
    // Both checks run after binding but before any step. A refused statement therefore never runs,
    // and with `singleReadOnly` it is the first statement, so nothing runs at all.
    if (singleReadOnly && !last)
      throw ESqlError(SqlLayerMessage(QStringLiteral("Only a single statement may run here; this text holds more than one.")));
    if (singleReadOnly && sqlite3_stmt_readonly(st.get()) == 0)
      throw ESqlError(SqlLayerMessage(QStringLiteral("Only a query that reads may run here; SQLite reads this statement as one that writes.")));
    const int cols = sqlite3_column_count(st.get());
    // Reset for each statement, so the batch reports its last statement only.
    outcome = TBatchOutcome();
    // Only the last statement's rows are fetched. An earlier statement that returns rows is
    // stepped to its end and its rows are dropped.
    if (last && cols > 0) {
      FetchAll(db, st.get(), result);
      outcome.hasResultSet = true;
      continue;
    }
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    int step;
    while ((step = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (step != SQLITE_DONE) Fail(db);
    // A statement that returns columns reports 0 rows affected. Any other statement reports the
    // growth of the handle's change total across its steps.
    outcome.rowsAffected = cols > 0 ? 0 : static_cast<qint64>(sqlite3_total_changes64(db) - before);
  }
  return outcome;
}
