// SPDX-License-Identifier: GPL-3.0-or-later
// Copying an unchanged table's 200 MB archive into today's backup folder: the backup's
// copy, which lets events run about every 50 ms and asks its cancel check before each
// block, beside Qt's plain file copy. The target is at most 1.5 times the plain copy. The
// backup run writes a connection's files to the disk once, after its last object; the
// "AndSync" pair shows that cost, the same for both copies, on top.
#include "BenchSupport.h"
#include "foundation/files/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr qint64 kSize = 200LL * 1024 * 1024;

// A source file of kSize bytes in a folder that lives for the whole run.
const QString& Source() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath(QStringLiteral("t.zip"));
    QFile file(p);
    if (file.open(QIODevice::WriteOnly)) {
      QByteArray block(1024 * 1024, Qt::Uninitialized);
      for (qsizetype i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + 7);
      for (qint64 written = 0; written < kSize; written += block.size()) file.write(block);
    }
    return p;
  }();
  return path;
}

// One copy into `to` per iteration; `sync` then writes the target's folder to the disk.
template <typename Copy>
void RunCopies(benchmark::State& state, Copy copy, bool sync) {
  EnsureBenchApplication();
  QTemporaryDir target;
  const QString to = target.filePath(QStringLiteral("copy.zip"));
  for (auto _ : state) {
    QFile::remove(to);
    if (!copy(Source(), to)) state.SkipWithError("copy failed");
    if (sync && !SyncFolderFiles(target.path())) state.SkipWithError("sync failed");
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

bool BackupCopy(const QString& from, const QString& to) {
  const bool stop = false;
  return FileCopy(from, to, false, [&] { return stop; }, TCopySync::Later);
}

bool QtCopy(const QString& from, const QString& to) { return QFile::copy(from, to); }

void BM_BackupFileCopy(benchmark::State& state) { RunCopies(state, BackupCopy, false); }
BENCHMARK(BM_BackupFileCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtFileCopy(benchmark::State& state) { RunCopies(state, QtCopy, false); }
BENCHMARK(BM_QtFileCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupFileCopyAndSync(benchmark::State& state) { RunCopies(state, BackupCopy, true); }
BENCHMARK(BM_BackupFileCopyAndSync)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtFileCopyAndSync(benchmark::State& state) { RunCopies(state, QtCopy, true); }
BENCHMARK(BM_QtFileCopyAndSync)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
