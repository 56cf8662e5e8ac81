// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration file format: any bytes load without a crash, and what was loaded,
// saved and loaded again gives the same groups, keys and values in the same order.
#include "FuzzSupport.h"
#include "foundation/config/TMConf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace {
using TEntries = std::vector<std::pair<QString, QString>>;
using TContent = std::vector<std::pair<QString, TEntries>>;

// Walks the groups in GetGroups order and each group's keys in GetKeys order, so the result
// records order as well as values. The default passed for a missing value is an empty QString.
TContent Read(TMConf& conf) {
  TContent content;
  for (const QString& group : conf.GetGroups()) {
    TEntries entries;
    for (const QString& key : conf.GetKeys(group)) entries.emplace_back(key, conf.GetString(group, key, QString()));
    content.emplace_back(group, std::move(entries));
  }
  return content;
}

// Renders content for a failure report, each group as [name] followed by its keys indented.
// FuzzShow quotes and escapes them, so a blank or control character stays visible.
QString Show(const TContent& content) {
  QString shown;
  for (const auto& [group, entries] : content) {
    shown += QStringLiteral("[%1]\n").arg(FuzzShow(group));
    for (const auto& [key, value] : entries) shown += QStringLiteral("  %1 = %2\n").arg(FuzzShow(key), FuzzShow(value));
  }
  return shown;
}

// In memory where the system offers it: a save waits for the disk otherwise.
const QTemporaryDir& Folder() {
  // Made once per process and shared by every input; each input overwrites the same two files
  // inside it.
  static const QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                        ? QStringLiteral("/dev/shm/kestrel-fuzz-XXXXXX")
                                        : QDir::tempPath() + QStringLiteral("/kestrel-fuzz-XXXXXX"));
  return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString first = Folder().filePath(QStringLiteral("first.ini"));
  const QString second = Folder().filePath(QStringLiteral("second.ini"));
  // Removing the second file leaves no earlier input's save there when saved writes it.
  QFile::remove(second);
  {
    // The scope closes the file, flushing the bytes, before TMConf reads it.
    QFile file(first);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) FuzzFail(QStringLiteral("cannot write ") + first);
    file.write(FuzzBytes(data, size));
  }
  TMConf loaded(first);
  FuzzCheck(loaded.Load(), QStringLiteral("a readable file did not load"));
  const TContent content = Read(loaded);

  // saved starts empty and receives the entries in the loaded order, so a change of order shows up
  // in the comparison below.
  TMConf saved(second);
  for (const auto& [group, entries] : content)
    for (const auto& [key, value] : entries) saved.SetString(group, key, value);
  FuzzCheck(saved.Save(), QStringLiteral("the content could not be saved"));
  TMConf again(second);
  FuzzCheck(again.Load(), QStringLiteral("the saved file did not load"));
  const TContent reread = Read(again);
  FuzzCheck(reread == content, QStringLiteral("load - save - load changed the content"),
            QStringLiteral("loaded:\n%1saved and loaded again:\n%2").arg(Show(content), Show(reread)));
  return 0;
}
