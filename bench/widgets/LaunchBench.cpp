// SPDX-License-Identifier: GPL-3.0-or-later
// From the process start to the first rows painted, `kestrel big.db` on a 1,000,000-row,
// 12-column SQLite file (a new user each launch: a fresh settings folder), beside what any
// Qt program pays to show an empty main window of the same size plus the first page's
// statement run bare. Seven alternating launches of each; the medians and their ratio are
// the counters.
#include "widgets/BigSqliteFile.h"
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
#include <string>
#include <vector>

namespace {
constexpr int kLaunches = 7;
const char* const kPageSql = "SELECT * FROM \"big\" ORDER BY \"id\" DESC LIMIT 1000 OFFSET 0";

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
  // The launches draw offscreen, as the benchmark itself does, unless told to draw on a display
  // (KESTREL_BENCH_LAUNCH_PLATFORM=xcb with DISPLAY set, as a person would see them).
  const QString platform = qEnvironmentVariable("KESTREL_BENCH_LAUNCH_PLATFORM", QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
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

void BM_LaunchToFirstRows(benchmark::State& state) {
  EnsureApplication();
  const QString file = BigSqliteFile();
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
      page.push_back(PageBareMs(file, kPageSql));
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
