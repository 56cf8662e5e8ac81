// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching 200,000 rows with TSql::Open from the MariaDB test server directly and through an
// SSH tunnel of the SSH test server (KESTREL_TEST_MARIADB_*, KESTREL_TEST_SSH_*). The tunnel
// is to cost at most 1.3 times the direct time.
#include "BenchSupport.h"
#include "catalog/TDb.h"
#include "foundation/sql/TSql.h"
#include "foundation/ssh/SshOptions.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// NOW() is evaluated for every row. seq_1_to_200000 resolves in the "mysql" database that
// BenchMariaDb sets.
const QString kQuery = QStringLiteral("SELECT seq, CONCAT('row number ', seq), seq * 7, NOW() FROM seq_1_to_200000");

// Returns nullptr with error set when no MariaDB settings exist, or when a tunnel is asked for
// without KESTREL_TEST_SSH_PORT.
std::unique_ptr<TDb> BenchMariaDb(bool tunnelled, QString& error) {
  EnsureBenchApplication();
  TConnectionSettings settings;
  if (!MariaDbBenchSettings(settings, error)) return nullptr;
  auto db = std::make_unique<TDb>();
  db->name = QStringLiteral("bench");
  db->driverId = QStringLiteral("mysql");
  // Host and port are joined with a colon, for example "db:3306".
  db->hostIp = settings.hostName + QLatin1Char(':') + QString::number(settings.port);
  db->user = settings.userName;
  db->password = settings.password;
  db->database = QStringLiteral("mysql");
  db->GenerateUniqueId();
  // Both runs share these settings, so they differ only in the SSH fields added below.
  if (!tunnelled) return db;
  if (qEnvironmentVariable("KESTREL_TEST_SSH_PORT").isEmpty()) {
    error = QStringLiteral("no SSH server configured (KESTREL_TEST_SSH_*)");
    return nullptr;
  }
  // The static folder gives a known_hosts file per process. The callback accepts any unknown host
  // key, so the first connection does not stop to ask.
  static QTemporaryDir home;
  SshOptions().knownHostsFile = home.filePath(QStringLiteral("known_hosts"));
  SshOptions().askUnknownHostKey = [](const QString&) { return true; };
  db->ssh.host = qEnvironmentVariable("KESTREL_TEST_SSH_HOST");
  db->ssh.port = qEnvironmentVariableIntValue("KESTREL_TEST_SSH_PORT");
  db->ssh.user = qEnvironmentVariable("KESTREL_TEST_SSH_USER");
  db->ssh.keyFile = qEnvironmentVariable("KESTREL_TEST_SSH_KEY");
  return db;
}

void FetchRows(benchmark::State& state, bool tunnelled) {
  QString error;
  const std::unique_ptr<TDb> db = BenchMariaDb(tunnelled, error);
  if (!db) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  // An ESqlError from connecting or from a statement turns into a skip with its message. The items
  // and the closing that follow still run.
  try {
    db->dbConnect();
    for (auto _ : state) {
      sql.SetText(kQuery);
      sql.Open();
      benchmark::DoNotOptimize(sql.RecordCount());
      sql.Close();
    }
  } catch (const ESqlError& e) {
    state.SkipWithError(e.Message().toStdString().c_str());
  }
  state.SetItemsProcessed(state.iterations() * 200000);
  dbConnection.Close();
  ForgetConnectedParams();
}
} // namespace

static void BM_FetchDirect(benchmark::State& state) { FetchRows(state, false); }
BENCHMARK(BM_FetchDirect)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_FetchThroughSshTunnel(benchmark::State& state) { FetchRows(state, true); }
BENCHMARK(BM_FetchThroughSshTunnel)->Unit(benchmark::kMillisecond)->Iterations(5);
