// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/config/TMConf.h"

#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "foundation/text/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QSaveFile>
#include <stdexcept>

namespace {
// Shared by SetTime and GetTime so a stored time reads back; milliseconds are dropped, so
// 12:30:05.250 returns as 12:30:05.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
// How long a save waits for another process's save of the same file.
constexpr int kLockWaitMs = 10000;
constexpr QFileDevice::Permissions kPrivatePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthersPermissions =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Removes blanks and control characters at both ends, as the line reader does.
QString TrimLine(const QString& line) {
  // Every code point up to 0x20 counts as blank, tab and NUL included: "\t k=v  " becomes "k=v".
  qsizetype start = 0;
  qsizetype end = line.size();
  while (start < end && line.at(start).unicode() <= 0x20) ++start;
  while (end > start && line.at(end - 1).unicode() <= 0x20) --end;
  return line.mid(start, end - start);
}

// Names match ignoring case, so "Main" and "MAIN" are one entry, which keeps the spelling stored
// first.
bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A file counts as read-only when it is not writable for us or carries no write bit for
// its owner (the administrator may write anywhere, yet a read-only file stays untouched).
bool IsReadOnlyFile(const QFileInfo& info) {
  return info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner));
}
} // namespace

TMConf::TMConf(QString fileName_) : fileName(std::move(fileName_)) {}

int TMConf::GroupIndex(const QString& group) const {
  for (size_t i = 0; i < groups.size(); ++i) {
    if (SameName(groups[i].name, group)) return static_cast<int>(i);
  }
  return -1;
}

bool TMConf::ContainsGroup(const QString& group) const { return GroupIndex(group) >= 0; }

// A missing group is appended, so even GetString, GetKeys or DeleteKey on an unknown name add an
// empty group, which Content then writes as a bare header.
TMConf::TKeys& TMConf::GetGroup(const QString& group) {
  const int index = GroupIndex(group);
  if (index >= 0) return groups[static_cast<size_t>(index)].keys;
  groups.push_back(TGroup{group, {}});
  return groups.back().keys;
}

void TMConf::Clear() { groups.clear(); }

// A matching key is replaced in place, keeping its position and first spelling, and a new key goes
// to the end; with autoSave, each call saves the whole file.
void TMConf::SetString(const QString& group, const QString& key, const QString& value) {
  TKeys& keys = GetGroup(group);
  bool found = false;
  for (auto& entry : keys) {
    if (SameName(entry.first, key)) {
      entry.second = value;
      found = true;
      break;
    }
  }
  if (!found) keys.emplace_back(key, value);
  if (autoSave) Save();
}

void TMConf::SetInteger(const QString& group, const QString& key, qint64 value) {
  SetString(group, key, QString::number(value));
}

void TMConf::SetBool(const QString& group, const QString& key, bool value) {
  SetString(group, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMConf::SetTime(const QString& group, const QString& key, const QTime& value) {
  SetString(group, key, value.toString(kTimeFormat));
}

void TMConf::SetDate(const QString& group, const QString& key, const QDate& value) {
  SetString(group, key, QLocale().toString(value, QLocale::ShortFormat));
}

QString TMConf::GetString(const QString& group, const QString& key, const QString& defaultValue) {
  for (const auto& entry : GetGroup(group)) {
    if (SameName(entry.first, key)) return entry.second;
  }
  return defaultValue;
}

qint64 TMConf::GetInteger(const QString& group, const QString& key, qint64 defaultValue) {
  return Vll(GetString(group, key, QString::number(defaultValue)));
}

bool TMConf::GetBool(const QString& group, const QString& key, bool defaultValue) {
  // Only the exact text "1" is true: a stored "2" or "true" reads false.
  return GetString(group, key, defaultValue ? QStringLiteral("1") : QStringLiteral("0")) ==
         QLatin1String("1");
}

QTime TMConf::GetTime(const QString& group, const QString& key, const QTime& defaultValue) {
  // With the default QTime() the default text is empty, so a missing key also throws
  // std::invalid_argument.
  const QString text = GetString(group, key, defaultValue.toString(kTimeFormat));
  const QTime time = QTime::fromString(text, kTimeFormat);
  if (!time.isValid()) {
    throw std::invalid_argument(("'" + text + "' is not a valid time").toStdString());
  }
  return time;
}

// Neither delete saves, even with autoSave on; the change reaches the file with the next Save.
void TMConf::DeleteKey(const QString& groupName, const QString& keyName) {
  TKeys& keys = GetGroup(groupName);
  std::erase_if(keys, [&](const auto& entry) { return SameName(entry.first, keyName); });
}

void TMConf::DeleteGroup(const QString& group) {
  std::erase_if(groups, [&](const TGroup& g) { return SameName(g.name, group); });
}

QStringList TMConf::GetGroups() const {
  QStringList names;
  for (const auto& group : groups) names.append(group.name);
  return names;
}

QStringList TMConf::GetKeys(const QString& group) {
  QStringList names;
  for (const auto& entry : GetGroup(group)) names.append(entry.first);
  return names;
}

QByteArray TMConf::Content() const {
  QString text;
  const QString crlf = QStringLiteral("\r\n");
  for (const auto& group : groups) {
    // Lines end in CRLF with a blank line after each group: group "A" holding x=1 gives
    // "[A]\r\nx=1\r\n\r\n", encoded as UTF-8 without a byte-order mark.
    text += QLatin1Char('[') + group.name + QLatin1Char(']') + crlf;
    for (const auto& entry : group.keys) text += entry.first + QLatin1Char('=') + entry.second + crlf;
    text += crlf;
  }
  return text.toUtf8();
}

bool TMConf::FailIo() {
  DlgChyba(QStringLiteral("IO error - ") + fileName);
  return false;
}

bool TMConf::Save() {
  // A store disabled by a failed Load, or one already inside the merge, returns true without
  // writing; the merging flag keeps SetString's autoSave from re-entering Save during the
  // callback.
  if (!enabled || merging) return true;
  if (!mergeBeforeSave) return Write();
  // The lock is held through the read, the merge and the write, so another process's save cannot
  // fall between them. A missing or unreadable file skips the merge.
  QLockFile lock(fileName + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) return FailIo();
  QFile current(fileName);
  if (current.exists() && current.open(QIODevice::ReadOnly)) {
    TMConf onDisk(fileName);
    onDisk.Parse(current.readAll());
    current.close();
    merging = true;
    mergeBeforeSave(*this, onDisk);
    merging = false;
  }
  return Write();
}

bool TMConf::Write() {
  if (IsReadOnlyFile(QFileInfo(fileName))) return FailIo();
  // QSaveFile replaces the target only on commit, so a failure leaves the old file whole;
  // permissions are set before any content is written.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return FailIo();
  if (privateFile && !file.setPermissions(kPrivatePermissions)) {
    file.cancelWriting();
    return FailIo();
  }
  if (!CommitWhole(file, Content())) return FailIo();
  return true;
}

bool TMConf::Load() {
  // Clearing first leaves the store empty even when loading fails. NewOnly fails if another
  // process created the file meanwhile, which reports an IO error.
  Clear();
  QFile file(fileName);
  if (!file.exists()) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return FailIo();
    if (privateFile) file.setPermissions(kPrivatePermissions);
    file.close();
  } else if (privateFile && (file.permissions() & kOthersPermissions)) {
    file.setPermissions(kPrivatePermissions);
  }
  if (!file.open(QIODevice::ReadOnly)) {
    // The file is there but unreadable: never overwrite what could not be read.
    enabled = false;
    return FailIo();
  }
  const QByteArray bytes = file.readAll();
  file.close();
  Parse(bytes);
  return true;
}

void TMConf::Parse(QByteArray bytes) {
  Clear();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);

  const bool savedAutoSave = autoSave;
  // Switched off while parsing so that SetString does not save a half-read file; the caller's
  // setting is restored at the end.
  autoSave = false;
  const QString text = QString::fromUtf8(bytes);
  QString group;
  qsizetype start = 0;
  // Lines end at CR, LF or CRLF, and the <= bound also reads a last line that has no line end:
  // "[G]\r\nk=v" gives k=v in group G.
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n')) ++end;
    const QString line = TrimLine(text.mid(start, end - start));
    if (end < text.size() && text.at(end) == QLatin1Char('\r') && end + 1 < text.size() &&
        text.at(end + 1) == QLatin1Char('\n')) {
      ++end;
    }
    start = end + 1;
    if (line.isEmpty()) continue;
    const qsizetype p = line.indexOf(QLatin1Char('='));
    if (line.at(0) == QLatin1Char('[')) {
      // The first and last characters are dropped, so "[G]" names group G.
      group = line.mid(1, line.size() - 2);
    } else if (p >= 0) {
      // The split is at the first "=": "a=b=c" gives key "a" and value "b=c". Blanks around "="
      // stay, so "k = v" gives key "k " and value " v".
      SetString(group, line.left(p), line.mid(p + 1));
    }
  }
  autoSave = savedAutoSave;
}
