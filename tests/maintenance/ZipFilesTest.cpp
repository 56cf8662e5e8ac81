// SPDX-License-Identifier: GPL-3.0-or-later
// Backup archives: written whole or not at all.
#include "maintenance/BackupTestSupport.h"
#include "maintenance/ZipFiles.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Deterministic pseudo-random bytes: a fixed seed and a linear congruential step, keeping the top
// byte of each state. Such bytes hardly compress, so their archive stays about as large as the
// source.
QByteArray Noise(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  quint32 x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245U + 12345U;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

// Lists files only, hidden ones included, so a leftover temporary file whose name starts with a
// dot would still show. Sorting by name keeps comparisons with fixed lists stable.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(ZipFiles, ASourceIsCompressedIntoOneEntryAndRemoved) {
  QTemporaryDir dir;
  const QString source = dir.filePath("t.sql");
  const QByteArray content = QByteArray("INSERT INTO t VALUES (1);\n").repeated(1000);
  WriteFile(source, content);
  // On success the source is removed, which is why only the archive is listed afterwards.
  ASSERT_TRUE(FileToZip(source, dir.filePath("t.zip")));
  EXPECT_EQ(Entries(dir.path()), QStringList{"t.zip"});
  // The source is 26 bytes times 1000, that is 26000 bytes, so the archive must be under 2600
  // bytes.
  EXPECT_LT(QFileInfo(dir.filePath("t.zip")).size(), content.size() / 10) << "Deflate compresses";
  bool ok = false;
  // The entry is looked up by the source's file name.
  EXPECT_EQ(ReadZipEntry(dir.filePath("t.zip"), "t.sql", &ok), content);
  EXPECT_TRUE(ok);
}

TEST(ZipFiles, AFolderThatCannotBeWrittenLeavesTheSourceAndNoZip) {
  QTemporaryDir dir;
  const QString source = dir.filePath("t.sql");
  WriteFile(source, "dump");
  WriteFile(dir.filePath("plain-file"), "not a folder");  // no file can be made below it, not even by root
  // The path runs through a plain file where a folder is needed, so the archive cannot be created.
  EXPECT_FALSE(FileToZip(source, dir.filePath("plain-file/t.zip")));
  EXPECT_TRUE(QFile::exists(source));
  // Both files are left as they were, and neither an archive nor a temporary file is added.
  EXPECT_EQ(Entries(dir.path()), (QStringList{"plain-file", "t.sql"}));
}

TEST(ZipFiles, AFullDiskLeavesTheSourceAndNoZip) {
  QTemporaryDir dir;
  const QString source = dir.filePath("t.sql");
  // 256 KiB of noise still compresses to well over the 64 KiB limit below.
  WriteFile(source, Noise(256 * 1024));  // does not compress below the limit
  // While this object lives, writing a file past 64 KiB fails, as it would on a full disk. If
  // `Active()` is false the limit could not be set, and the test stops.
  const TFileSizeLimit limit(static_cast<rlim_t>(64) * 1024);
  ASSERT_TRUE(limit.Active());
  EXPECT_FALSE(FileToZip(source, dir.filePath("t.zip")));
  EXPECT_EQ(Entries(dir.path()), QStringList{"t.sql"}) << "no zip and no temporary file";
}

TEST(ZipFiles, AZippedBackupUnzipsToItsTarget) {
  QTemporaryDir dir;
  const QString bak = dir.filePath("shop.bak");
  const QByteArray content = Noise(10000);
  WriteFile(bak, content);
  ASSERT_TRUE(FileToZip(bak, dir.filePath("shop.zip")));
  // The target's name differs from the entry's name. The expected entry follows the zip's own base
  // name: shop.zip holds shop.bak and unzips to kestrel.bak, while other.zip, which holds the same
  // shop.bak, fails.
  const QString target = dir.filePath("server/kestrel.bak");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("server")));
  WriteFile(target, "old");
  ASSERT_TRUE(UnzipFile(dir.filePath("shop.zip"), target));
  EXPECT_EQ(ReadFile(target), content);
  // A zip without the expected entry fails and leaves the old target.
  ASSERT_TRUE(QFile::copy(dir.filePath("shop.zip"), dir.filePath("other.zip")));
  EXPECT_FALSE(UnzipFile(dir.filePath("other.zip"), target));
  EXPECT_FALSE(UnzipFile(dir.filePath("missing.zip"), target));
  // Only the target remains in the folder: the failed unzips left no temporary file there.
  EXPECT_EQ(Entries(dir.filePath("server")), QStringList{"kestrel.bak"});
}

TEST(ZipFiles, StopDuringALargeZipAbandonsItAndLeavesNothing) {
  QTemporaryDir dir;
  const QString source = dir.filePath("t.sql");
  // 24 MiB of noise keeps the worker busy long enough for the polling timer to fire many times.
  const QByteArray content = Noise(24 * 1024 * 1024);
  WriteFile(source, content);
  // The window's events run while the worker compresses: a timer presses "Stop" once the
  // archive's file is growing.
  bool stopPressed = false;
  QTimer press;
  // The timer checks the folder every millisecond and sets the flag only once a file other than
  // the source has a non-zero size, that is, once the archive is being written. `FileToZip` polls
  // its third argument and abandons the archive when it returns true.
  QObject::connect(&press, &QTimer::timeout, [&] {
    for (const QString& name : Entries(dir.path()))
      if (name != "t.sql" && QFileInfo(dir.filePath(name)).size() > 0) stopPressed = true;
  });
  // This timer can only fire because `FileToZip` keeps processing events while the worker
  // compresses.
  press.start(1);
  EXPECT_FALSE(FileToZip(source, dir.filePath("t.zip"), [&] { return stopPressed; }));
  EXPECT_TRUE(stopPressed) << "pressed while the archive was being written";
  EXPECT_EQ(Entries(dir.path()), QStringList{"t.sql"}) << "no zip, no temporary file";
  EXPECT_EQ(ReadFile(source), content);
}

TEST(ZipFiles, AZipNeverStoppedIsWholeAndTheWindowsEventsRanMeanwhile) {
  QTemporaryDir dir;
  const QString source = dir.filePath("t.sql");
  // 1 MiB of noise followed by 2.6 MB of repeated text.
  const QByteArray content = Noise(1024 * 1024) + QByteArray("INSERT INTO t VALUES (1);\n").repeated(100000);
  WriteFile(source, content);
  int ticks = 0;
  int asked = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  // A zero-interval timer fires on every pass of the event loop, so a positive tick count proves
  // that events ran during compression.
  tick.start(0);
  // `++asked < 0` is false on every call, so the run is never stopped, while `asked` counts how
  // often the stop check was polled.
  ASSERT_TRUE(FileToZip(source, dir.filePath("t.zip"), [&] { return ++asked < 0; }));
  EXPECT_GT(ticks, 0);
  EXPECT_GT(asked, 0);
  EXPECT_EQ(Entries(dir.path()), QStringList{"t.zip"});
  bool ok = false;
  EXPECT_EQ(ReadZipEntry(dir.filePath("t.zip"), "t.sql", &ok), content);
  EXPECT_TRUE(ok);
}
} // namespace
