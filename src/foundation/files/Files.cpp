// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files/Files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QElapsedTimer>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QString GetLnkName(const QString& Key, bool Common) {
  if (Common) return QString();
  if (Key.compare(QStringLiteral("AppData"), Qt::CaseInsensitive) == 0) return GetAppDataFolder();
  if (Key.compare(QStringLiteral("Personal"), Qt::CaseInsensitive) == 0) return GetPersonalFolder();
  return QString();
}

QString GetPersonalFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

QString GetAppDataFolder() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // The XDG rules ignore a relative value.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
  return QDir::homePath() + QStringLiteral("/.config");
}

QString AppDataPath() {
  const QString home = qEnvironmentVariable("KESTREL_HOME");
  // A set KESTREL_HOME is only cleaned, with no "/kestrel" added, and cleanPath drops a trailing
  // separator, so "/data/k/" gives "/data/k".
  if (!home.isEmpty()) return QDir::cleanPath(home);
  return GetAppDataFolder() + QStringLiteral("/kestrel");
}

QString SafeFileName(const QString& name) {
  if (name == QStringLiteral(".")) return QStringLiteral("%2E");
  if (name == QStringLiteral("..")) return QStringLiteral("%2E%2E");
  QString out;
  out.reserve(name.size());
  for (const QChar ch : name) {
    const char16_t c = ch.unicode();
    // Only these code units are encoded, and characters from 0x80 up stay as they are. Encoding
    // "%" itself as "%25" keeps an encoded name from matching a different name that already held
    // "%2F".
    if (c == u'/' || c == u'\\' || c == u'%' || c < 0x20 || c == 0x7F) {
      // Two hex digits with zero padding, upper-cased: "/" (0x2F) gives "%2F" and a line feed
      // (0x0A) gives "%0A".
      out += QStringLiteral("%%1").arg(static_cast<unsigned>(c), 2, 16, QLatin1Char('0')).toUpper();
    } else {
      out.append(ch);
    }
  }
  return out;
}

qint64 VelkostSuboru(const QString& Subor) {
  const QFileInfo info(Subor);
  // A folder also gives -1, not its size, because only a regular file counts.
  if (!info.exists() || !info.isFile()) return -1;
  return info.size();
}

namespace {
constexpr QFileDevice::Permissions kWriteBits = QFileDevice::WriteOwner;
// The "User" flags say what the current user may do (everything, for root); only the mode
// bits of owner, group and others are written back.
constexpr QFileDevice::Permissions kUserFlags =
    QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

bool setModificationTime(QFileDevice& file, const QDateTime& time) {
  return file.setFileTime(time, QFileDevice::FileModificationTime);
}
} // namespace

bool KopirujDatum(const QString& ZoSuboru, const QString& DoSuboru) {
  const QFileInfo source(ZoSuboru);
  if (!source.exists()) return false;
  const QDateTime time = source.lastModified();
  QFile target(DoSuboru);
  if (!target.exists()) return false;
  // Drops the "User" flags, so that setPermissions below gets back only the owner, group and
  // others mode bits it started with.
  const QFileDevice::Permissions before = target.permissions() & ~kUserFlags;
  const bool readOnly = !(before & QFileDevice::WriteOwner);
  // Grants owner write for a moment so that the file can be opened and its time set.
  if (readOnly) target.setPermissions(before | kWriteBits);
  bool ok = target.open(QIODevice::ReadOnly) && setModificationTime(target, time);
  target.close();
  // The original bits are put back even when setting the time failed; a failed restore also makes
  // the result false.
  if (readOnly) ok = target.setPermissions(before) && ok;
  return ok;
}

namespace {
const QLatin1String kPartSuffix(".part");

// Copies the open source into the open target block by block; false on any failure,
// including a source that changed size while it was read, and on a cancel.
bool copyBlocks(QFile& source, qint64 expected, QFile& target, bool BezProcessMessagess,
                const std::function<bool()>& cancelled) {
  constexpr qint64 kEventsEveryMs = 50;
  // A 64 KiB buffer on the stack, refilled for each block.
  char block[65536];
  qint64 copied = 0;
  QElapsedTimer sinceEvents;
  while (true) {
    // The timer is not yet valid on the first pass, so events are processed once before the first
    // read.
    if (!BezProcessMessagess && (!sinceEvents.isValid() || sinceEvents.elapsed() >= kEventsEveryMs)) {
      QCoreApplication::processEvents();
      sinceEvents.start();
    }
    if (cancelled && cancelled()) return false;
    const qint64 n = source.read(block, sizeof block);
    if (n < 0) return false;
    if (n == 0) break;
    if (target.write(block, n) != n) return false;
    copied += n;
  }
  // Both the bytes read and the source's size now must equal the size taken before the copy, so a
  // source that grew or shrank meanwhile fails.
  return copied == expected && source.size() == expected;
}

// A negative handle, from a failed open, gives false without calling fsync.
bool syncHandle(int handle) { return handle >= 0 && ::fsync(handle) == 0; }
} // namespace

bool ReplaceFile(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool FileCopy(const QString& ZoSuboru, const QString& DoSuboru, bool BezProcessMessagess,
              const std::function<bool()>& cancelled, TCopySync sync) {
  QFile source(ZoSuboru);
  const QFileInfo sourceInfo(ZoSuboru);
  if (!sourceInfo.isFile() || !source.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  const qint64 expected = sourceInfo.size();
  const QDateTime sourceTime = sourceInfo.lastModified();
  if (!QDir().mkpath(QFileInfo(DoSuboru).absolutePath())) return false;

  const QString part = DoSuboru + kPartSuffix;
  // Removing the leftover first means the ".part" file starts empty and holds only this copy.
  QFile::remove(part);  // a leftover of an earlier copy
  QFile target(part);
  // The steps short-circuit in order. The time is set after the flush, so no buffered write lands
  // later and changes it. With TCopySync::Later the fsync is left to SyncFolderFiles.
  bool ok = target.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            copyBlocks(source, expected, target, BezProcessMessagess, cancelled) && target.flush() &&
            setModificationTime(target, sourceTime) && (sync == TCopySync::Later || syncHandle(target.handle()));
  if (target.isOpen()) target.close();
  // The error is checked after close, which can still report a failed write; only then is the part
  // renamed over the target.
  ok = ok && target.error() == QFileDevice::NoError && ReplaceFile(part, DoSuboru);
  if (!ok) QFile::remove(part);
  return ok;
}

bool SyncFolderFiles(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.exists()) return true;
  if (!info.isDir()) return false;
  const QDir dir(folder);
  bool ok = true;
  // Hidden files are included. Symbolic links are skipped, so files they point to elsewhere are
  // not synced.
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
    QFile file(entry.filePath());
    // `ok` comes last, so every file is still opened and synced after an earlier failure.
    ok = file.open(QIODevice::ReadOnly) && syncHandle(file.handle()) && ok;
  }
  // The folder itself is opened and synced so that its entries, such as names given by renames,
  // reach the disk too.
  const int handle = ::open(QFile::encodeName(dir.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = syncHandle(handle) && ok;
  if (handle >= 0) ::close(handle);
  return ok;
}

QString SkratCestu(const QString& Cesta, int Dlzka) {
  if (Cesta.size() > Dlzka) {
    // With Dlzka 20 and a 30-character path, the result is 3 characters + "..." + the last 14, 20
    // in all. Below 6 the tail is 0, giving six characters.
    const qsizetype tail = qMax<qsizetype>(0, Dlzka - 6);
    return Cesta.left(3) + QStringLiteral("...") + Cesta.right(tail);
  }
  return Cesta.leftJustified(Dlzka, u' ');
}

QString OddelSubor(const QString& Cesta) {
  if (Cesta.contains(QStringLiteral("Bez mena"))) return Cesta;
  // Without "/" lastIndexOf gives -1, so mid(0) returns the whole text.
  return Cesta.mid(Cesta.lastIndexOf(u'/') + 1);
}

QString CestaSuboru(const QString& Cesta) {
  const qsizetype slash = Cesta.lastIndexOf(u'/');
  // "/file" gives an empty text too, because the slash is at index 0.
  return slash < 0 ? QString() : Cesta.left(slash);
}

QString BezPripony(const QString& Cesta) {
  // Only a "." of the file name counts: folders such as "~/.config" keep their dots.
  const qsizetype dot = Cesta.lastIndexOf(u'.');
  if (dot < 0 || dot < Cesta.lastIndexOf(u'/')) return Cesta;
  return Cesta.left(dot);
}

QString Pripona(const QString& Cesta) {
  const QString name = Cesta.mid(Cesta.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  // "a.tar.gz" gives "gz", ".bashrc" gives "bashrc", and "name." gives an empty text.
  return dot < 0 ? QString() : name.mid(dot + 1);
}

bool CommitWhole(QSaveFile& file, const QByteArray& bytes) {
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
