// Copying an unchanged table's 200 MB archive into today's backup folder: the backup's
// copy, which lets events run about every 50 ms and asks its cancel check before each
// block, beside Qt's plain file copy. The target is at most 1.5 times the plain copy; the
// backup's copy also waits for the target to reach the disk (QSaveFile syncs on commit),
// which the plain copy does not.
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

void BM_BackupFileCopy(benchmark::State& state) {
  EnsureBenchApplication();
  QTemporaryDir target;
  const QString to = target.filePath(QStringLiteral("copy.zip"));
  bool stop = false;
  for (auto _ : state) {
    QFile::remove(to);
    if (!FileCopy(Source(), to, false, [&] { return stop; })) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_BackupFileCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtFileCopy(benchmark::State& state) {
  EnsureBenchApplication();
  QTemporaryDir target;
  const QString to = target.filePath(QStringLiteral("copy.zip"));
  for (auto _ : state) {
    QFile::remove(to);
    if (!QFile::copy(Source(), to)) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_QtFileCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
