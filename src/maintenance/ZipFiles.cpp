// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/ZipFiles.h"

#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "foundation/thread/RunOnWorker.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <atomic>
#include <memory>

namespace {
const QLatin1String kPartSuffix(".part");

// zip_discard frees an archive without writing it. Until zip_close succeeds, dropping the guard
// therefore leaves no finished archive.
struct TZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// libzip asks while it compresses; a non-zero answer abandons the archive.
int AbandonWhenStopped(zip_t* /*archive*/, void* stop) { return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0; }

// Runs on a worker thread: touches only the two files and `stop`.
bool WriteZip(const QString& source, const QString& path, std::atomic<bool>& stop) {
  int error = 0;
  // ZIP_TRUNCATE drops any content an earlier run left in the .part file.
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  std::unique_ptr<zip_t, TZipDiscard> guard(archive);
  // The callback reads `stop`, which lives on FileToZip's stack while RunOnWorker runs this
  // function.
  if (zip_register_cancel_callback_with_state(archive, AbandonWhenStopped, nullptr, &stop) != 0) return false;
  // Start 0 with length -1 takes the whole source file.
  zip_source_t* data = zip_source_file(archive, QFile::encodeName(source).constData(), 0, -1);
  if (data == nullptr) return false;
  const QByteArray entry = QFileInfo(source).fileName().toUtf8();
  const zip_int64_t index = zip_file_add(archive, entry.constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    // The archive owns the source only after zip_file_add succeeds, so a failed add must free it
    // here.
    zip_source_free(data);
    return false;
  }
  // Level 0 selects the library's default Deflate level.
  if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) return false;
  // libzip reads and compresses the data during zip_close, so the cancel callback can abandon the
  // archive here.
  if (zip_close(archive) != 0) return false;  // the guard discards it
  (void)guard.release();  // zip_close freed the archive
  return true;
}
} // namespace

bool FileToZip(const QString& source, const QString& zip, const std::function<bool()>& cancelled) {
  // The old zip is removed first, so a failed or cancelled run leaves no zip from an earlier
  // attempt.
  QFile::remove(zip);
  Log().Add(QStringLiteral("compress file ") + source + QStringLiteral(" to zip"));
  const QString part = zip + kPartSuffix;
  QFile::remove(part);
  std::atomic<bool> stop{false};
  // Each step runs only if the one before it succeeded: the source is a file, the worker wrote the
  // archive, the .part file is non-empty, and it replaced the target.
  const bool ok = QFileInfo(source).isFile() &&
                  RunOnWorker([&] { return WriteZip(source, part, stop); }, cancelled, stop) &&
                  VelkostSuboru(part) > 0 && ReplaceFile(part, zip);
  if (!ok) {
    QFile::remove(part);
    return false;
  }
  // The source is deleted only once the zip is in place.
  QFile::remove(source);
  return true;
}

QByteArray ReadZipEntry(const QString& zip, const QString& entry, bool* ok) {
  if (ok != nullptr) *ok = false;
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &error);
  if (archive == nullptr) return {};
  std::unique_ptr<zip_t, TZipDiscard> guard(archive);
  zip_stat_t stat;
  const QByteArray name = entry.toUtf8();
  // The size from zip_stat sizes the buffer, so an entry without a known size is refused.
  if (zip_stat(archive, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return {};
  std::unique_ptr<zip_file_t, TZipFileClose> file(zip_fopen(archive, name.constData(), 0));
  if (!file) return {};
  QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
  // A short read fails the whole call. A zero-byte entry returns empty bytes with ok true.
  if (zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) return {};
  if (ok != nullptr) *ok = true;
  return bytes;
}

namespace {
// Runs on a worker thread: touches only the two files.
bool ExtractBackup(const QString& zip, const QString& target) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &error);
  if (archive == nullptr) return false;
  std::unique_ptr<zip_t, TZipDiscard> guard(archive);
  // completeBaseName drops only the last suffix: shop.zip gives shop.bak, and a.b.zip gives
  // a.b.bak.
  const QByteArray entry = (QFileInfo(zip).completeBaseName() + QStringLiteral(".bak")).toUtf8();
  std::unique_ptr<zip_file_t, TZipFileClose> file(zip_fopen(archive, entry.constData(), 0));
  if (!file) return false;
  QSaveFile out(target);
  // Without direct-write fallback, the target is never written in place and changes only on a
  // successful commit.
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // The data is copied in 64 KiB blocks; a read of 0 bytes marks the end of the entry.
  char block[65536];
  while (true) {
    const zip_int64_t n = zip_fread(file.get(), block, sizeof block);
    if (n < 0 || (n > 0 && out.write(block, n) != n)) {
      out.cancelWriting();
      // A commit after cancelWriting discards the temporary file and leaves the target untouched.
      out.commit();
      return false;
    }
    if (n == 0) break;
  }
  if (!out.flush()) {
    out.cancelWriting();
    out.commit();
    return false;
  }
  return out.commit();
}
} // namespace

bool UnzipFile(const QString& zip, const QString& target) {
  Log().Add(QStringLiteral("unzip file ") + zip + QStringLiteral(" to zip"));
  std::atomic<bool> stop{false};
  // No cancel callback is passed, so an extraction always runs to its end; `stop` stays false.
  return RunOnWorker([&] { return ExtractBackup(zip, target); }, {}, stop);
}
