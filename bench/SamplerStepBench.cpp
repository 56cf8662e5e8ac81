// SPDX-License-Identifier: GPL-3.0-or-later
// One step of the statement sampler on MariaDB with 50 idle client connections open: the
// statement through the shared runner, its rows turned into processes and merged into the
// process list, beside a bare SHOW FULL PROCESSLIST fetched with a forward-only QSqlQuery.
#include "BenchSupport.h"
#include "foundation/sql/TSql.h"
#include "query/ProcessSampling.h"
#include "query/TprocessList.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kIdleClients = 50;

// A plain Qt connection named `name` to the test server; false, with `error` set, when it
// cannot open.
bool OpenQtConnection(const TConnectionSettings& settings, const QString& name, QSqlDatabase& db, QString& error) {
  db = QSqlDatabase::addDatabase(settings.qtDriver, name);
  db.setHostName(settings.hostName);
  db.setPort(settings.port);
  db.setUserName(settings.userName);
  db.setPassword(settings.password);
  db.setConnectOptions(settings.connectOptions);
  if (db.open()) return true;
  error = db.lastError().text();
  return false;
}

// The idle connections, opened once and kept for every benchmark of the run.
bool OpenIdleClients(const TConnectionSettings& settings, QString& error) {
  static bool opened = false;
  if (opened) return true;
  for (int i = 0; i < kIdleClients; ++i) {
    QSqlDatabase idle;
    if (!OpenQtConnection(settings, QStringLiteral("sampler_idle_%1").arg(i), idle, error)) return false;
  }
  opened = true;
  return true;
}

bool Prepare(benchmark::State& state, TConnectionSettings& settings) {
  EnsureBenchApplication();
  QString error;
  if (!MariaDbBenchSettings(settings, error) || !OpenIdleClients(settings, error)) {
    state.SkipWithError(error.toStdString().c_str());
    return false;
  }
  return true;
}
// The connection of the shared runner's kind, on its own database thread.
bool OpenRunnerConnection(benchmark::State& state, TDbConnection& connection) {
  TConnectionSettings settings;
  if (!Prepare(state, settings)) return false;
  QString error;
  if (connection.Open(settings, &error)) return true;
  state.SkipWithError(error.toStdString().c_str());
  return false;
}
} // namespace

static void BM_SamplerBareProcessList(benchmark::State& state) {
  TConnectionSettings settings;
  if (!Prepare(state, settings)) return;
  QSqlDatabase db;
  QString error;
  if (!OpenQtConnection(settings, QStringLiteral("sampler_bare"), db, error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  int rows = 0;
  for (auto _ : state) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SHOW FULL PROCESSLIST"));
    rows = 0;
    while (query.next()) {
      for (int c = 0; c < 9; ++c) benchmark::DoNotOptimize(query.value(c).toString());
      ++rows;
    }
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_SamplerBareProcessList)->Unit(benchmark::kMicrosecond);

static void BM_SamplerStep(benchmark::State& state) {
  TDbConnection connection;
  if (!OpenRunnerConnection(state, connection)) return;
  TSql runner(connection);
  TprocessList processes;
  for (auto _ : state) SampleProcesses(runner, TEngine::MySql, QStringLiteral("bench"), 1, processes);
  state.counters["processes"] = processes.Count();
}
BENCHMARK(BM_SamplerStep)->Unit(benchmark::kMicrosecond);

// The statement alone through the shared runner (the share of the step that is not the
// rows' conversion).
static void BM_SamplerRunnerOpenOnly(benchmark::State& state) {
  TDbConnection connection;
  if (!OpenRunnerConnection(state, connection)) return;
  TSql runner(connection);
  for (auto _ : state) {
    runner.SetText(MySqlSamplerSql());
    runner.Open();
    runner.Close();
  }
}
BENCHMARK(BM_SamplerRunnerOpenOnly)->Unit(benchmark::kMicrosecond);
