// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/ProcessSampling.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/sql/ISqlRunner.h"
#include "query/TprocessList.h"

#include <memory>

namespace {
QString AtLeastOne(qint64 time) { return QString::number(std::max<qint64>(1, time)); }

QString Text(const ISqlRunner& runner, const QString& field) {
  const TSqlField f = runner.FindField(field);
  return f.Valid() && !f.IsNull() ? f.AsString() : QString();
}

qint64 Number(const ISqlRunner& runner, const QString& field) {
  const TSqlField f = runner.FindField(field);
  return f.Valid() && !f.IsNull() ? f.AsLargeInt() : 0;
}

std::unique_ptr<TProcess> MsSqlProcess(const ISqlRunner& runner, const QString& dbName) {
  auto process = std::make_unique<TProcess>();
  process->id = Text(runner, QStringLiteral("transaction_id"));
  process->User = Text(runner, QStringLiteral("session_id"));
  process->Info = Text(runner, QStringLiteral("text"));
  process->Command = Text(runner, QStringLiteral("command"));
  process->Time = AtLeastOne(Number(runner, QStringLiteral("total_elapsed_time")));
  process->DbName = dbName;
  return process;
}

std::unique_ptr<TProcess> MySqlProcess(const ISqlRunner& runner, const QString& dbName, int listRow) {
  auto process = std::make_unique<TProcess>();
  process->id = Text(runner, QStringLiteral("id")) + QLatin1Char('_') + QString::number(listRow);
  process->User = Text(runner, QStringLiteral("user"));
  process->Info = Text(runner, QStringLiteral("info"));
  process->Host = Text(runner, QStringLiteral("host"));
  process->Command = Text(runner, QStringLiteral("command"));
  process->Time = AtLeastOne(Number(runner, QStringLiteral("time")));
  process->State = Text(runner, QStringLiteral("state"));
  process->DbName = dbName;
  return process;
}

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

bool EngineSampled(TEngine engine) {
  switch (engine) {
    case TEngine::MySql:
    case TEngine::MsSql:
      return true;
    case TEngine::Sqlite:
    case TEngine::Firebird:
      return false;
  }
  return false;
}

void AddSampledRows(ISqlRunner& walker, TEngine engine, const QString& dbName, int listRow, TprocessList& processes) {
  const TSqlResult& result = walker.Result();
  const qint64 start = walker.RecNo();
  for (qint64 row = 0; row < result.RowCount(); ++row) {
    walker.SetRecNo(row);
    switch (engine) {
      case TEngine::MsSql:
        processes.AddProcess(MsSqlProcess(walker, dbName));
        break;
      case TEngine::MySql:
        if (Text(walker, QStringLiteral("info")) != MySqlSamplerSql())
          processes.AddProcess(MySqlProcess(walker, dbName, listRow));
        break;
      case TEngine::Sqlite:
      case TEngine::Firebird:
        break;
    }
  }
  walker.SetRecNo(start);
}

void SampleProcesses(ISqlRunner& runner, TEngine engine, const QString& dbName, int listRow, TprocessList& processes) {
  switch (engine) {
    case TEngine::MsSql:
      runner.SetText(MsSqlSamplerSql());
      break;
    case TEngine::MySql:
      runner.SetText(MySqlSamplerSql());
      break;
    case TEngine::Sqlite:
    case TEngine::Firebird:
      return;
  }
  runner.Open();
  AddSampledRows(runner, engine, dbName, listRow, processes);
  runner.Close();
}

int NextSampledRow(TConnectionList& list, int current) {
  const int rows = list.Grid().RowCount();
  for (int row = current + 1; row < rows; ++row)
    if (RowSampled(list, row)) return row;
  for (int row = 1; row < current; ++row)
    if (RowSampled(list, row)) return row;
  return current;
}
