// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A runner that sends nothing anywhere: it records every batch it is asked to run and
// answers with replies queued by the test (rows, "no result set" with an affected-row
// count, or an error). Logging, splitting and counting are the same as on TSql.
#include "foundation/sql/ISqlRunner.h"

#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>

struct TCannedReply {
  enum Kind { Rows, NoResultSet, Error };
  Kind kind = Rows;
  QStringList columns;
  // Row cells as texts; a cell equal to nullV is NULL, one equal to blobV a large object.
  QList<QStringList> rows;
  qint64 rowsAffected = 0;
  QString error;  // the access layer's message (use SqlDriverMessage for a driver error)

  static TCannedReply Table(const QStringList& columns, const QList<QStringList>& rows);
  static TCannedReply Executed(qint64 rowsAffected = 0);
  static TCannedReply Failure(const QString& message);
};

class TRecordingSqlRunner : public ISqlRunner {
public:
  explicit TRecordingSqlRunner(TEngine engine = TEngine::MsSql) : engine_(engine) {}

  TEngine Engine() const override { return engine_; }
  void SetEngine(TEngine engine) { engine_ = engine; }
  qint64 LastInsertId() override { return lastInsertId; }
  int InTransaction() override { return inTransaction; }
  QString ServerVersion() const override { return serverVersion; }

  // Replies are used in order; when none is queued the responder answers, and without a
  // responder an empty result set (no columns, no rows) is the answer.
  void Queue(const TCannedReply& reply) { replies_.push_back(reply); }
  void QueueRows(const QStringList& columns, const QList<QStringList>& rows) { Queue(TCannedReply::Table(columns, rows)); }
  void QueueExecuted(qint64 rowsAffected = 0) { Queue(TCannedReply::Executed(rowsAffected)); }
  void QueueError(const QString& message) { Queue(TCannedReply::Failure(message)); }
  std::function<TCannedReply(const QString& statement)> responder;
  int PendingReplies() const { return static_cast<int>(replies_.size()); }

  // Every batch run, as sent (parameters not written in) …
  QStringList statements;
  // … and with each parameter written in as a literal of the engine.
  QStringList statementsWithParams;
  qint64 lastInsertId = 0;
  int inTransaction = -1;  // what InTransaction answers
  QString serverVersion;   // what ServerVersion answers

protected:
  TBatchOutcome RunBatch(const QString& text, const TSqlParams& params, TSqlResult& result) override;

private:
  TEngine engine_;
  std::deque<TCannedReply> replies_;
};
