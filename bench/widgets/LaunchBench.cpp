// SPDX-License-Identifier: GPL-3.0-or-later
// From the process start to the first rows painted, `kestrel big.db` on a 1,000,000-row,
// 12-column SQLite file (a new user each launch: a fresh settings folder), beside what any
// Qt program pays to show an empty main window of the same size plus the first page's
// statement run bare. Seven alternating launches of each; the medians and their ratio are
// the counters. The file is made once (KESTREL_BENCH_BIG_DB names one to use instead).
#include "widgets/WidgetsBenchApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {
constexpr int kLaunches = 7;
constexpr int kBigRows = 1000000;
const char* const kPageSql = "SELECT * FROM \"big\" ORDER BY \"id\" DESC LIMIT 1000 OFFSET 0";

QString BigFile() {
  const QString given = qEnvironmentVariable("KESTREL_BENCH_BIG_DB");
  if (!given.isEmpty()) return given;
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("big.db"));
  if (QFile::exists(file)) return file;
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  const std::string script =
      "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
      "CREATE TABLE big (id INTEGER PRIMARY KEY, qty INTEGER, price INTEGER, name VARCHAR(30), city VARCHAR(20),"
      " created DATE, note VARCHAR(40), ratio DOUBLE, code VARCHAR(10), street VARCHAR(40), flag INTEGER, amount DOUBLE);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kBigRows) +
      ") INSERT INTO big SELECT i, i % 100, i * 7 % 1000, 'name ' || i, 'city ' || (i % 50), date('2020-01-01', '+' || (i % 1500) || ' days'),"
      " 'a note about row ' || i, i / 3.0, printf('C%06d', i), 'street ' || (i % 977), i % 2, i * 1.25 FROM n;"
      "CREATE TABLE big2 AS SELECT * FROM big;";
  if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) qFatal("cannot make the benchmark file");
  sqlite3_close(db);
  return file;
}

// Peak resident memory of a running process, in KB (0 when unknown).
qint64 PeakKb(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

struct TLaunch {
  double ms = 0;
  qint64 peakKb = 0;
};

// Starts `program` and waits for `marker` on its standard error; the time from the start to
// the marker, then the process is ended.
std::optional<TLaunch> LaunchUntil(const QString& program, const QStringList& arguments, const QByteArray& marker) {
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("KESTREL_HOME"), home.path());
  environment.insert(QStringLiteral("KESTREL_TRACE_STARTUP"), QStringLiteral("1"));
  if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY")))
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setReadChannel(QProcess::StandardError);
  QElapsedTimer timer;
  timer.start();
  process.start(program, arguments);
  QByteArray said;
  std::optional<TLaunch> launch;
  while (timer.elapsed() < 30000) {
    if (!process.waitForReadyRead(50) && process.state() == QProcess::NotRunning) break;
    said += process.readAllStandardError();
    if (said.contains(marker)) {
      launch = TLaunch{static_cast<double>(timer.nsecsElapsed()) / 1e6, PeakKb(process.processId())};
      break;
    }
  }
  process.kill();
  process.waitForFinished();
  return launch;
}

double FirstPageBareMs(const QString& file) {
  sqlite3* db = nullptr;
  QElapsedTimer timer;
  timer.start();
  sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, kPageSql, -1, &statement, nullptr);
  size_t bytes = 0;
  while (sqlite3_step(statement) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      sqlite3_column_text(statement, c);
      bytes += static_cast<size_t>(sqlite3_column_bytes(statement, c));
    }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  benchmark::DoNotOptimize(bytes);
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_LaunchToFirstRows(benchmark::State& state) {
  EnsureApplication();
  const QString file = BigFile();
  for (auto _ : state) {
    std::vector<double> program, empty, page;
    qint64 peakKb = 0;
    for (int i = 0; i < kLaunches; ++i) {
      const std::optional<TLaunch> bare = LaunchUntil(QStringLiteral(KESTREL_EMPTY_WINDOW), {}, "painted");
      const std::optional<TLaunch> launch = LaunchUntil(QStringLiteral(KESTREL_PROGRAM), {file}, "first rows painted");
      if (!bare || !launch) {
        state.SkipWithError("a launch did not paint within 30 s");
        return;
      }
      empty.push_back(bare->ms);
      program.push_back(launch->ms);
      peakKb = std::max(peakKb, launch->peakKb);
      page.push_back(FirstPageBareMs(file));
    }
    const double reference = Median(empty) + Median(page);
    state.counters["kestrel_ms"] = Median(program);
    state.counters["empty_window_ms"] = Median(empty);
    state.counters["first_page_ms"] = Median(page);
    state.counters["ratio"] = Median(program) / reference;
    state.counters["kestrel_peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  }
}
BENCHMARK(BM_LaunchToFirstRows)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
