// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite's batches: every statement of the text runs once, in order, and nothing between
// them is a statement that was left out; the batch's result is its last statement's.
#include "FuzzSqlite.h"
#include "FuzzSupport.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqliteBatch.h"
#include "foundation/sql/TSqlParams.h"
#include "foundation/sql/TSqlResult.h"

#include <QList>
#include <cstring>

namespace {
struct TRun {
  QByteArray text;
  bool hasColumns = false;
};

int Trace(unsigned type, void* context, void* p, void* x) {
  if (type != SQLITE_TRACE_STMT) return 0;
  auto* statement = static_cast<sqlite3_stmt*>(p);
  const char* sql = sqlite3_sql(statement);
  // A trigger's program reports itself with a comment; only the statement's own start counts.
  if (!sql || std::strcmp(sql, static_cast<const char*>(x)) != 0) return 0;
  static_cast<QList<TRun>*>(context)->append(TRun{QByteArray(sql), sqlite3_column_count(statement) > 0});
  return 0;
}

// True when [begin, end) holds no statement for SQLite: only blanks, comments and ";".
bool HoldsNoStatement(sqlite3* db, const char* begin, const char* end) {
  const char* p = begin;
  while (p < end) {
    const TFuzzPrepared prepared = FuzzPrepare(db, p, end);
    if (prepared.rc != SQLITE_OK || prepared.statement) return false;
    if (!prepared.tail || prepared.tail <= p) return false;
    p = prepared.tail;
  }
  return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  FuzzContext(QStringLiteral("batch: %1").arg(FuzzShow(QString::fromLatin1(bytes))));
  const TFuzzSqlite db = FuzzSqliteOpen();
  QList<TRun> runs;
  sqlite3_trace_v2(db.get(), SQLITE_TRACE_STMT, Trace, &runs);
  TSqlResult result;
  TBatchOutcome outcome;
  bool failed = false;
  try {
    outcome = RunSqliteBatch(db.get(), bytes, TSqlParams(), result);
  } catch (const ESqlError&) {
    failed = true;
  }
  sqlite3_trace_v2(db.get(), 0, nullptr, nullptr);

  // The statements that ran are stretches of the text, in order, with nothing but blanks
  // and comments between them.
  static const TFuzzSqlite reference = FuzzSqliteOpen();  // only prepares: never changes
  const char* const begin = bytes.constData();
  const char* const end = begin + bytes.size();
  const char* p = begin;
  for (qsizetype i = 0; i < runs.size(); ++i) {
    const qsizetype at = bytes.indexOf(runs[i].text, p - begin);
    FuzzCheck(at >= 0, QStringLiteral("statement %1 that ran is not in the text (or runs out of order): %2")
                           .arg(i + 1).arg(FuzzShow(QString::fromUtf8(runs[i].text))));
    FuzzCheck(HoldsNoStatement(reference.get(), p, begin + at),
              QStringLiteral("a statement before statement %1 was left out").arg(i + 1));
    p = begin + at + runs[i].text.size();
  }
  if (failed) return 0;  // the statements before the failure ran; nothing after it does
  FuzzCheck(HoldsNoStatement(reference.get(), p, end),
            QStringLiteral("a statement after the last one that ran was left out: %1")
                .arg(FuzzShow(QString::fromUtf8(QByteArray(p, end - p)))));
  const bool lastHasColumns = !runs.isEmpty() && runs.last().hasColumns;
  FuzzCheck(outcome.hasResultSet == lastHasColumns,
            QStringLiteral("the batch's result is not its last statement's (result set: %1, last statement has "
                           "columns: %2)").arg(outcome.hasResultSet).arg(lastHasColumns));
  return 0;
}
