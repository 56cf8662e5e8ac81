// SPDX-License-Identifier: GPL-3.0-or-later
// The dependency search's source files: expanding a folder of 2,000 files (20 MB) that do
// not hold the word, beside reading the same files line by line and doing nothing else.
#include "catalog/dependencies/DepFolderWalk.h"
#include "catalog/dependencies/DepMasks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kFiles = 2000;
constexpr int kLinesPerFile = 125;  // 80-byte lines: 10,000 bytes a file

// The folder, written once for every benchmark of the run.
const QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  static const bool written = [] {
    QByteArray body;
    for (int i = 0; i < kLinesPerFile; ++i) {
      QByteArray line = "  SELECT c.id, c.name, o.total FROM customers c JOIN invoices o ON o.cid = c.id";
      line.resize(79, ' ');
      body += line + '\n';
    }
    for (int f = 0; f < kFiles; ++f) {
      QFile file(dir.filePath(QStringLiteral("q%1.sql").arg(f)));
      if (!file.open(QIODevice::WriteOnly)) return false;
      file.write(body);
    }
    return true;
  }();
  (void)written;
  return dir;
}

void BM_ExpandFolderWithoutTheWord(benchmark::State& state) {
  const QString path = Folder().path();
  const TDepMasks masks(QStringLiteral("*.sql; *.txt"));
  const std::atomic<bool> stop{false};
  for (auto _ : state) {
    const TDepFolder folder = DepListFolder(path, QStringLiteral("ORDERS"), masks, stop);
    if (!folder.files.isEmpty() || folder.folders.size() != 0) state.SkipWithError("unexpected match");
  }
  state.SetBytesProcessed(state.iterations() * kFiles * kLinesPerFile * 80);
}
BENCHMARK(BM_ExpandFolderWithoutTheWord)->Unit(benchmark::kMillisecond);

// The bare reading the expansion is measured against: every line of every file, read.
void BM_ReadFilesLineByLineBare(benchmark::State& state) {
  const QDir dir(Folder().path());
  for (auto _ : state) {
    qint64 lines = 0;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
      QFile file(dir.filePath(name));
      if (!file.open(QIODevice::ReadOnly)) continue;
      while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        benchmark::DoNotOptimize(line.data());
        ++lines;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * kFiles * kLinesPerFile * 80);
}
BENCHMARK(BM_ReadFilesLineByLineBare)->Unit(benchmark::kMillisecond);
} // namespace
