// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/ProcessSampling.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/sql/ISqlRunner.h"
#include "query/TprocessList.h"

#include <memory>
#include <vector>

namespace {
// A time below 1 is shown as 1: a NULL or missing time reads as 0 and gives "1", while 7 gives
// "7".
QString AtLeastOne(qint64 time) { return QString::number(std::max<qint64>(1, time)); }

// The columns of a sampler result, found once per result (letter case ignored).
class TSampledRow {
public:
  // Each name's index is looked up once per result. A name the result lacks keeps an index below
  // 0, which Text and Number read as empty and 0. The `n` of Text and Number is a name's position
  // in `names`, so the callers' enums must list the names in the same order.
  TSampledRow(const TSqlResult& result, std::initializer_list<const char*> names) : result_(result) {
    for (const char* name : names) columns_.push_back(result.ColumnIndex(QString::fromLatin1(name)));
  }
  // Must be set before reading each row; it starts at row 0.
  void SetRow(qint64 row) { row_ = row; }
  // The text of the `n`th named column; empty for NULL or a missing column.
  QString Text(int n) const {
    const int col = columns_[static_cast<size_t>(n)];
    return col >= 0 && !result_.IsNull(row_, col) ? TSqlField(&result_, row_, col).AsString() : QString();
  }
  // 0 for NULL or a missing column, which AtLeastOne then shows as 1.
  qint64 Number(int n) const {
    const int col = columns_[static_cast<size_t>(n)];
    return col >= 0 && !result_.IsNull(row_, col) ? TSqlField(&result_, row_, col).AsLargeInt() : 0;
  }

private:
  // Only a reference is held, so the object must not outlive the result it reads.
  const TSqlResult& result_;
  std::vector<int> columns_;
  qint64 row_ = 0;
};

// MS SQL ids are transaction ids with no row suffix. The session id is kept as the user, and the
// statement's status and cpu_time columns are not read.
void AddMsSqlRows(const TSqlResult& result, const QString& dbName, TprocessList& processes) {
  enum { Transaction, Text, Session, Command, Elapsed };
  TSampledRow row(result, {"transaction_id", "text", "session_id", "command", "total_elapsed_time"});
  for (qint64 r = 0; r < result.RowCount(); ++r) {
    row.SetRow(r);
    auto process = std::make_unique<TProcess>();
    process->id = row.Text(Transaction);
    process->User = row.Text(Session);
    process->Info = row.Text(Text);
    process->Command = row.Text(Command);
    process->Time = AtLeastOne(row.Number(Elapsed));
    process->DbName = dbName;
    processes.AddProcess(std::move(process));
  }
}

// The suffix keeps equal server ids of two connections apart: id "42" on list row 3 becomes
// "42_3".
void AddMySqlRows(const TSqlResult& result, const QString& dbName, int listRow, TprocessList& processes) {
  enum { Id, User, Info, Host, Command, Time, State };
  TSampledRow row(result, {"id", "user", "info", "host", "command", "time", "state"});
  const QString suffix = QLatin1Char('_') + QString::number(listRow);
  for (qint64 r = 0; r < result.RowCount(); ++r) {
    row.SetRow(r);
    QString info = row.Text(Info);
    // The sampler's own process-list statement is dropped by exact text. PostgreSQL rows never
    // hold it, because that statement excludes its own pid.
    if (info == MySqlSamplerSql()) continue;  // the sampler's own statement
    auto process = std::make_unique<TProcess>();
    process->id = row.Text(Id) + suffix;
    process->User = row.Text(User);
    process->Info = std::move(info);
    process->Host = row.Text(Host);
    process->Command = row.Text(Command);
    process->Time = AtLeastOne(row.Number(Time));
    process->State = row.Text(State);
    process->DbName = dbName;
    processes.AddProcess(std::move(process));
  }
}

// A row is sampled only when it has a connection, the list marks the row active, the connection's
// active is 1 and its engine can be sampled.
bool RowSampled(TConnectionList& list, int row) {
  const TDb* db = list.GetDbByRow(row);
  return db != nullptr && list.RowActive(row) && db->active == 1 && EngineSampled(db->Engine());
}
} // namespace

QString MsSqlSamplerSql() {
  return QStringLiteral(
      "SELECT req.transaction_id, sqltext.text, req.session_id, req.status, req.command, req.cpu_time, "
      "req.total_elapsed_time FROM sys.dm_exec_requests req CROSS APPLY sys.dm_exec_sql_text(sql_handle) AS sqltext"
      "         WHERE NOT req.status IN ('background', 'sleeping');\t");
}

QString MySqlSamplerSql() { return QStringLiteral("SHOW FULL PROCESSLIST"); }

// The columns are renamed to MySQL's process-list names so AddMySqlRows reads them. The time is
// whole seconds since the statement started.
QString PostgresSamplerSql() {
  return QStringLiteral(
      "SELECT pid AS id, usename AS user, query AS info, client_addr::text AS host, backend_type AS command, "
      "CAST(EXTRACT(EPOCH FROM clock_timestamp() - query_start) AS bigint) AS time, wait_event AS state "
      "FROM pg_stat_activity WHERE state = 'active' AND pid <> pg_backend_pid() AND datname = current_database()");
}

bool EngineSampled(TEngine engine) {
  switch (engine) {
    case TEngine::MySql:
    case TEngine::MsSql:
    case TEngine::Postgres:
      return true;
    case TEngine::Sqlite:
    case TEngine::Firebird:
      return false;
  }
  // Reached only for a value outside the listed engines.
  return false;
}

void AddSampledRows(const TSqlResult& result, TEngine engine, const QString& dbName, int listRow, TprocessList& processes) {
  switch (engine) {
    case TEngine::MsSql:
      AddMsSqlRows(result, dbName, processes);
      break;
    case TEngine::MySql:
    // Postgres rows carry the same column names and go through the same id suffix.
    case TEngine::Postgres:  // the sampler's statement gives MySQL's columns
      AddMySqlRows(result, dbName, listRow, processes);
      break;
    case TEngine::Sqlite:
    case TEngine::Firebird:
      break;
  }
}

// Engines that cannot be sampled return before Open, so nothing runs and nothing is added.
void SampleProcesses(ISqlRunner& runner, TEngine engine, const QString& dbName, int listRow, TprocessList& processes) {
  switch (engine) {
    case TEngine::MsSql:
      runner.SetText(MsSqlSamplerSql());
      break;
    case TEngine::MySql:
      runner.SetText(MySqlSamplerSql());
      break;
    case TEngine::Postgres:
      runner.SetText(PostgresSamplerSql());
      break;
    case TEngine::Sqlite:
    case TEngine::Firebird:
      return;
  }
  runner.Open();
  AddSampledRows(runner.Result(), engine, dbName, listRow, processes);
  runner.Close();
}

// First the rows after `current` are searched to the end, then rows from 1 (row 0 is the grid's
// name row) up to `current`. For example, with rows 2 and 4 sampled and `current` 4, the search
// tries 5 and then 1 and 2, and returns 2.
int NextSampledRow(TConnectionList& list, int current) {
  const int rows = list.Grid().RowCount();
  for (int row = current + 1; row < rows; ++row)
    if (RowSampled(list, row)) return row;
  for (int row = 1; row < current; ++row)
    if (RowSampled(list, row)) return row;
  return current;
}
