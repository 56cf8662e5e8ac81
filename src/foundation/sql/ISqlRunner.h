// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statement runner: a statement text with its named parameters, the operations that
// run it and log it to the activity log, and the whole fetched result with a current row.
// TSql runs statements on the live connection; TRecordingSqlRunner answers with canned
// results and records what it was asked to run. Everything that logs lives here, so both
// write the same log lines.
#include "foundation/sql/Engine.h"
#include "foundation/sql/TSqlParams.h"
#include "foundation/sql/TSqlResult.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>

class TStringGrid;
class TStopwatch;

// What running one batch gave besides its result set.
struct TBatchOutcome {
  bool hasResultSet = false;  // the result was filled
  qint64 rowsAffected = 0;
};

class ISqlRunner {
public:
  ISqlRunner() = default;
  virtual ~ISqlRunner() = default;
  ISqlRunner(const ISqlRunner&) = delete;
  ISqlRunner& operator=(const ISqlRunner&) = delete;

  // The engine the runner talks to.
  virtual TEngine Engine() const = 0;

  // --- Statement text and parameters ---
  QString Text() const { return text_; }
  void SetText(const QString& text);
  void AddLine(const QString& line);  // appends one line (joined with CR LF)
  void ClearText() { SetText(QString()); }
  TSqlParams& Params() { return params_; }
  const TSqlParams& Params() const { return params_; }
  int ParamCount() const { return params_.Count(); }
  TSqlParam& ParamByName(const QString& name) { return params_.ParamByName(name); }
  TSqlParam* FindParam(const QString& name) { return params_.FindParam(name); }

  // --- Running ---
  // Opens the statement, fetches every row and logs the statement and its row count.
  // Failures are not logged; they reach the caller as ESqlError (ESqlNoResultSet when the
  // statement returned no result set; it has run all the same).
  void Open();
  // Open with the activity log switched off for its duration.
  void OpenWithoutLog();
  // Open without touching the log or the mouse cursor, for work on a database thread
  // (whose caller logs on the window's thread).
  void OpenUnlogged() { OpenQuiet(); }
  // Runs a statement that returns no rows; logs it and the affected rows. On failure the
  // message goes to FLastError and the log's error path (with the AI question), then on.
  void Execute(int ATimes = 0, int AOffset = 0);
  // Runs without logging anything and without touching FLastError.
  void ExecSQL();
  // Runs the text as a script of batches ("GO" lines, "DELIMITER" lines, custom
  // delimiters). True when the last batch run gave a result set, which is then open.
  bool OpenOrExecuteRows();
  // Runs a script file as the bytes it holds: split into batches like OpenOrExecuteRows,
  // but every batch goes with the file's own bytes and line breaks and without parameters.
  // On PostgreSQL the file is read by PostgresScript.h instead: one statement a batch, the
  // rows of "COPY ... FROM stdin" sent as the copy's data, and a file with a psql
  // meta-command refused (ESqlError, logged) before any statement runs.
  // True when the last batch gave a result set, which is then open. (ISqlRunnerBytes.cpp)
  bool OpenOrExecuteScriptBytes(const QByteArray& script);
  // Rows of the current statement (ORDER BY dropped), or of the already quoted table.
  qint64 GetCount(const QString& sqlTableName = QString());
  // The statement GetCount runs: the rows of `statement` (its ORDER BY left out), or of the
  // table when `sqlTableName` is given.
  static QString CountSql(const QString& statement, const QString& sqlTableName = QString());
  // The last auto-generated key of this connection.
  virtual qint64 LastInsertId() = 0;
  // Whether the runner's connection is inside a transaction: 1 yes, 0 no, -1 unknown.
  virtual int InTransaction() { return -1; }
  // A time limit for every statement the runner sends (0: none), for queries from outside
  // the user's typing (see QueryTimeLimit.h): MySQL statements go with the limit written in,
  // SQLite statements are interrupted when it has passed.
  void SetTimeLimitMs(int limitMs) { timeLimitMs_ = limitMs; }
  int TimeLimitMs() const { return timeLimitMs_; }
  // The server's version text where the engine has one that changes the statements sent
  // (MySQL against MariaDB); empty when unknown.
  virtual QString ServerVersion() const { return QString(); }
  // While on, every batch must be one read-only query, checked by the engine itself where it
  // can: MySQL/MariaDB take no second statement in a request, SQLite runs one prepared
  // statement that it reads as read-only and refuses anything after it. The read-only session
  // (TReadOnlyScope) turns it on for its connection.
  virtual void SetSingleReadOnlyQuery(bool on) { singleReadOnly_ = on; }
  virtual bool SingleReadOnlyQuery() const { return singleReadOnly_; }
  // While set, each batch's result offers its first rows to `offer` while the rest is
  // fetched, on the database thread (see TDbTask::SetRowsOffer); a runner that fetches in
  // place offers nothing.
  void SetRowsOffer(std::function<void(const TSqlResult& rowsSoFar)> offer) { rowsOffer_ = std::move(offer); }

  // --- The result ---
  bool Active() const { return active_; }
  void Close();
  bool Eof() const { return !active_ || recNo_ >= result_.RowCount(); }
  bool Bof() const { return recNo_ <= 0; }
  void First() { recNo_ = 0; }
  void Next() { if (!Eof()) ++recNo_; }
  void Prior() { if (recNo_ > 0) --recNo_; }
  qint64 RecordCount() const { return active_ ? result_.RowCount() : 0; }
  // 0-based index of the current row.
  qint64 RecNo() const { return recNo_; }
  void SetRecNo(qint64 row) { recNo_ = row; }
  qint64 RowsAffected() const { return rowsAffected_; }
  int FieldCount() const { return active_ ? result_.ColumnCount() : 0; }
  TSqlField Fields(int index) const;
  // Throws ESqlError when the result has no such field.
  TSqlField FieldByName(const QString& name) const;
  // A field that is not Valid() when the result has no such field.
  TSqlField FindField(const QString& name) const;
  const TSqlResult& Result() const { return result_; }
  // Hands the open result to the caller and closes the runner, which then holds no rows
  // (an empty result when nothing was open).
  TSqlResult TakeResult();

  // Writes the current row into row `Row` of the grid: "." in column 0, then the fields
  // (nullV for NULL, blobV for a binary large object).
  void AssignToStringGrid(TStringGrid& grid, int Row, bool AnsiString = false) const;

  // Message of the last failed Execute.
  QString FLastError;

  // --- Text helpers ---
  static QString RemoveOrderBy(const QString& Sql);
  static QString ImplodeOr(const QString& Sql, const QString& Condition);
  static QString ImplodeAnd(const QString& Sql, const QString& Condition);
  static QString StopwatchToStr(const TStopwatch& Stopwatch);
  // The same for an elapsed time in milliseconds.
  static QString StopwatchToStr(double elapsedMs);
  // The log's note after a query ran: the rows it selected and how long it took.
  static QString SelectedRowsNote(qint64 rows, double elapsedMs);

protected:
  std::function<void(const TSqlResult& rowsSoFar)> rowsOffer_;  // see SetRowsOffer
  // Runs one batch (one or more statements the engine takes at once). Fills `result` and
  // sets hasResultSet when the batch gave a result set. Throws ESqlError on failure.
  virtual TBatchOutcome RunBatch(const QString& text, const TSqlParams& params, TSqlResult& result) = 0;
  // Runs one batch of a script file as bytes. Here: as UTF-8 text through RunBatch (with a
  // note in the log when the bytes are not UTF-8); runners whose engine takes bytes send
  // them unchanged.
  virtual TBatchOutcome RunBatchBytes(const QByteArray& bytes, TSqlResult& result);
  // Runs a "COPY ... FROM stdin" statement with `rows` as its data. Here: refused (only a
  // PostgreSQL connection takes a copy's rows).
  virtual TBatchOutcome RunCopyInBytes(const QByteArray& statement, const QByteArray& rows);

private:
  // Runs the current text and makes its result the open one; throws ESqlNoResultSet.
  void OpenQuiet();
  // Runs one batch of a script; true when it gave a result set.
  bool RunScriptBatch();
  // Runs one batch of a script file's bytes; true when it gave a result set.
  bool RunScriptBytesBatch(const QByteArray& batch);
  // Shows and logs the statement, runs `run` as a running statement and keeps its affected
  // rows; a failure is logged (with the statement) and thrown on.
  TBatchOutcome RunLoggedScriptStep(const QByteArray& statement, const std::function<TBatchOutcome()>& run);
  // The same for a copy's statement and its rows.
  void RunScriptCopyIn(const QByteArray& statement, const QByteArray& rows);
  // The batches of a PostgreSQL script file, run in order; true when the last gave a result set.
  bool RunPostgresScriptBytes(const QByteArray& script);
  // The text as it is sent: with the time limit written in where the engine takes it so.
  QString SentText() const;
  // Logs a failed statement's error: offered to the assistant with the statement, unless the
  // user stopped it (then it is only reported).
  void LogStatementError(const std::exception& error) const;

  QString text_;
  TSqlParams params_;
  TSqlResult result_;
  bool active_ = false;
  qint64 recNo_ = 0;
  qint64 rowsAffected_ = 0;
  int timeLimitMs_ = 0;
  bool singleReadOnly_ = false;
};
