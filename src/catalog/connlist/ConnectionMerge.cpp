// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/ConnectionMerge.h"

#include "catalog/connlist/ConnectionConfKeys.h"
#include "foundation/config/TMConf.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {
const QString kGroup = QStringLiteral("DB_CELL");
// A damaged count never makes a save walk millions of rows.
constexpr qint64 kMaxRows = 10000;

QSet<QString>& DeletedIds() {
  // A process-wide set that is never cleared: an id deleted once stays excluded from every later
  // merge in this process.
  static QSet<QString> ids;
  return ids;
}

int RowCount(TMConf& store) {
  // Clamped to [1, kMaxRows]. The count is one past the last row because rows start at 1, so a
  // missing count (0) becomes 1, meaning no rows.
  return static_cast<int>(std::clamp<qint64>(store.GetInteger(QStringLiteral("db"), QStringLiteral("count"), 0), 1, kMaxRows));
}

QString IdOfRow(TMConf& store, int row) { return store.GetString(kGroup, QStringLiteral("id_") + QString::number(row), QString()); }
} // namespace

void InstallConnectionMerge(TMConf& store) {
  if (!store.HasMergeBeforeSave()) store.SetMergeBeforeSave(MergeSavedConnections);
}

void NoteConnectionDeleted(const QString& id) {
  if (!id.isEmpty()) DeletedIds().insert(id);
}

void MergeSavedConnections(TMConf& ours, TMConf& onDisk) {
  int next = RowCount(ours);
  QSet<QString> known;
  // Rows 1 to count-1. Empty ids go into known too, but disk rows with an empty id are skipped
  // anyway.
  for (int row = 1; row < next; ++row) known.insert(IdOfRow(ours, row));
  const int diskCount = RowCount(onDisk);
  bool adopted = false;
  for (int row = 1; row < diskCount; ++row) {
    const QString id = IdOfRow(onDisk, row);
    if (id.isEmpty() || known.contains(id) || DeletedIds().contains(id)) continue;
    // Each adopted connection is appended at next. With ours at count 4 and two new ids on disk,
    // they land in rows 4 and 5 and the count becomes 6.
    CopyConnectionKeys(onDisk, row, id, ours, next++);
    known.insert(id);
    adopted = true;
  }
  // The count is written only when something was adopted, so a merge that adds nothing leaves
  // "db"/"count" as it was.
  if (adopted) ours.SetInteger(QStringLiteral("db"), QStringLiteral("count"), next);
}
