// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the main window: one opens as a query tab, several are listed and run.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/selection/ScriptFileRun.h"
#include "foundation/log/TLog.h"
#include "platform/Platform.h"
#include "ui/main/TScriptFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {
// Keeps only the drop's URLs that are local files. A null mime object or remote-only URLs give an
// empty list, and then both the drag enter and the drop are refused.
QStringList LocalFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime) return files;
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  return files;
}
} // namespace

// A drop needs a selected database and the page area on screen.
bool TMain::CanTakeDrops() { return GetSelectedDb() && PageAreaShown(); }

void TMain::dragEnterEvent(QDragEnterEvent* event) {
  // The drag is accepted only while drops can be taken and at least one local file is carried, so
  // the cursor shows refusal otherwise.
  if (CanTakeDrops() && !LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent* event) {
  if (DropFiles(LocalFiles(event->mimeData()))) event->acceptProposedAction();
}

// One file is read and opened as a query tab; if it can't be read, the error is logged and the
// drop is refused. Two or more files go to the modal script-files dialog for the selected
// database. The result tells dropEvent whether to accept.
bool TMain::DropFiles(const QStringList& files) {
  TDb* db = GetSelectedDb();
  if (files.isEmpty() || !db || !PageAreaShown()) return false;
  if (files.size() == 1) {
    QString text;
    QString error;
    if (!ReadScriptFile(files.first(), text, &error)) {
      Log().AddError(error);
      return false;
    }
    // The drop counts as taken even when no openQueryText hook is registered.
    if (hooks_.openQueryText) hooks_.openQueryText(text);
    return true;
  }
  TScriptFiles dialog(*db, files, this);
  Platform().dialogs().execModal(&dialog);
  return true;
}
