// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the connection list: adding, copying, deleting, pasting and searching.
#include "catalog/PasswordPlaceholders.h"
#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/ConnectionConfKeys.h"
#include "catalog/connlist/ConnectionGridRow.h"
#include "catalog/connlist/ConnectionMerge.h"
#include "catalog/connlist/NewConnectionRecord.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "foundation/grid/GridOps.h"

#include <QRegularExpression>

namespace {
// True when the connection string has a line for the key (even with an empty value).
bool HasKey(const QString& connString, const QString& key) {
  // The key must begin the text or follow a line break and be followed directly by '='; escaping
  // keeps its characters literal, so "xdepMask=" does not match "depMask".
  const QRegularExpression line(QStringLiteral("(?:^|[\\r\\n])") + QRegularExpression::escape(key) +
                                QLatin1Char('='));
  return line.match(connString).hasMatch();
}

// Copies the settings field by field; id and row are not taken, so the caller gives the copy its
// own id.
std::unique_ptr<TDb> CopyOf(const TDb& source) {
  auto db = std::make_unique<TDb>();
  db->active = source.active;
  db->name = source.name;
  db->password = source.password;
  db->hostIp = source.hostIp;
  db->user = source.user;
  db->database = source.database;
  db->driverId = source.driverId;
  db->depMask = source.depMask;
  db->depDirectory = source.depDirectory;
  db->fileSourceDir = source.fileSourceDir;
  db->fileSourceMask = source.fileSourceMask;
  db->ssh = source.ssh;
  return db;
}
} // namespace

int TConnectionList::AppendRow() {
  // The empty row of an empty list takes the first connection.
  if (registry_->Count() == 0 && grid_.RowCount() == 2 && grid_.Cell(kColId, 1).isEmpty()) return 1;
  grid_.SetRowCount(grid_.RowCount() + 1);
  return grid_.RowCount() - 1;
}

TDb* TConnectionList::AddConnection(std::unique_ptr<TDb> db) {
  const int row = AppendRow();
  TDb* added = registry_->Add(std::move(db));  // gives a missing or taken id a new one
  assignToStringGrid(*added, grid_, row);
  SaveConnection(*added, row);
  SelectRow(row);
  // The whole grid is saved so that "db"/"count" includes the new row.
  SaveDatabaseGridToConf();
  return added;
}

TDb* TConnectionList::CopyRecord() {
  const TDb* source = GetSelectedDb();
  if (!source) return nullptr;
  auto copy = CopyOf(*source);
  copy->name += QStringLiteral(" - copy");
  // "Shop" becomes "Shop - copy" with a fresh id, so changes to the copy never reach the source.
  copy->GenerateUniqueId();
  return AddConnection(std::move(copy));
}

bool TConnectionList::DeleteRecord(QString* deletedId) {
  TDb* db = GetSelectedDb();
  if (!db) return false;
  // Nothing changes when the user answers no.
  if (!DlgOtazka(QStringLiteral("Delete row ") + db->name + QStringLiteral("?"))) return false;
  // row was refreshed by GetDbByRow inside GetSelectedDb; both values are copied because Remove
  // destroys the record.
  const int row = db->row;
  const QString id = db->id;
  PoleOdstranRiadok(grid_, row, true);
  RemoveConnectionTraces(Store(), id);
  NoteConnectionDeleted(id);
  registry_->Remove(id);  // destroys the record
  if (deletedId) *deletedId = id;
  // After deleting the last row the new last row is selected; otherwise the row that moved into
  // its place is.
  SelectRow(std::min(row, grid_.RowCount() - 1));
  SaveDatabaseGridToConf();
  return true;
}

TDb* TConnectionList::DbConnStringInsert(const QString& text) {
  // Only the id decides between updating and appending; spaces around it are ignored.
  const QString id = TDb::ParseConnectionString(text, QStringLiteral("id")).trimmed();
  if (id.isEmpty()) return nullptr;
  const int row = RowOfId(id);
  // RowOfId gives -1 for an unknown id, GetDbByRow rejects it, and the appending path follows.
  if (TDb* db = GetDbByRow(row)) {
    // The dependency settings stay unless the text brings its own.
    const QString depMask = db->depMask;
    const QString depDirectory = db->depDirectory;
    db->Assigne(text);
    // A line "depMask=" with an empty value still counts as present and so replaces the old mask.
    if (!HasKey(text, QStringLiteral("depMask"))) db->depMask = depMask;
    if (!HasKey(text, QStringLiteral("depDirectory"))) db->depDirectory = depDirectory;
    FillPasswordPlaceholder(*db);
    assignToStringGrid(*db, grid_, row);
    SaveConnection(*db, row);
    SelectRow(row);
    return db;
  }
  auto db = std::make_unique<TDb>();
  db->Assigne(text);
  if (!HasKey(text, QStringLiteral("depMask"))) db->depMask = DefaultDepMask();
  if (!HasKey(text, QStringLiteral("depDirectory"))) db->depDirectory = GetPersonalFolder();
  FillPasswordPlaceholder(*db);
  // Set after Assigne so the trimmed id from the text is the one kept.
  db->id = id;  // pasting the same text again updates this connection
  db->active = 0;
  return AddConnection(std::move(db));
}

bool TConnectionList::SearchDatabases(const QString& text) {
  if (text.isEmpty()) return false;
  // Columns form the outer loop: a match in the name column of row 9 wins over a match in a later
  // column of row 1.
  for (int c = kColName; c < grid_.ColCount(); ++c) {
    if (c == kColPassword) continue;
    for (int r = 1; r < grid_.RowCount(); ++r) {
      if (!grid_.Cell(c, r).contains(text, Qt::CaseInsensitive)) continue;
      // A hit in the id column or a hidden column selects the name cell of that row.
      grid_.SetCurrent(CanSelectCell(c) ? c : kColName, r);
      return true;
    }
  }
  return false;
}
