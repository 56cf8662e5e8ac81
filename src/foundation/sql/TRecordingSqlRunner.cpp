// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TRecordingSqlRunner.h"

#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/sql/SqlParamScan.h"

TCannedReply TCannedReply::Table(const QStringList& columns, const QList<QStringList>& rows) {
  TCannedReply r;
  r.kind = Rows;
  r.columns = columns;
  r.rows = rows;
  return r;
}

TCannedReply TCannedReply::Executed(qint64 rowsAffected) {
  TCannedReply r;
  r.kind = NoResultSet;
  r.rowsAffected = rowsAffected;
  return r;
}

TCannedReply TCannedReply::Failure(const QString& message) {
  TCannedReply r;
  r.kind = Error;
  r.error = message;
  return r;
}

// Both recordings happen before a reply is chosen, so a batch answered with an error is recorded
// too. Queued replies come first, then the responder; with neither, the default reply (kind Rows,
// no columns, no rows) gives an empty result set.
TBatchOutcome TRecordingSqlRunner::RunBatch(const QString& text, const TSqlParams& params, TSqlResult& result) {
  statements << text;
  statementsWithParams << WriteSqlParams(text, params, engine_);
  TCannedReply reply;
  if (!replies_.empty()) {
    reply = replies_.front();
    replies_.pop_front();
  } else if (responder) {
    reply = responder(text);
  }
  TBatchOutcome outcome;
  switch (reply.kind) {
    // A canned error reaches the caller as an ESqlError carrying the queued message.
    case TCannedReply::Error: throw ESqlError(reply.error);
    // No result set: result is left as it was and only the affected-row count is reported.
    case TCannedReply::NoResultSet: outcome.rowsAffected = reply.rowsAffected; return outcome;
    case TCannedReply::Rows: break;
  }
  QVector<TSqlColumn> columns;
  // Every canned column is typed as a string.
  for (const QString& name : reply.columns) columns.push_back({name, TFieldType::String});
  result.Clear();
  result.SetColumns(std::move(columns));
  for (const QStringList& row : reply.rows) {
    result.BeginRow();
    for (int c = 0; c < reply.columns.size(); ++c) {
      // A row shorter than the columns is padded with NULLs, e.g. columns a,b,c and row {"x"} give
      // x, NULL, NULL; extra cells past the columns are ignored.
      const QString cell = c < row.size() ? row[c] : nullV;
      if (cell == nullV) {
        result.AddNull();
      } else {
        const QByteArray utf8 = cell.toUtf8();
        // Cells are stored as UTF-8; a cell equal to blobV is flagged as a large object.
        result.AddCell(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                       cell == blobV ? TSqlResult::Blob : TSqlResult::None);
      }
    }
    result.EndRow();
  }
  outcome.hasResultSet = true;
  // For a result set the affected-row count is the number of canned rows.
  outcome.rowsAffected = reply.rows.size();
  return outcome;
}
