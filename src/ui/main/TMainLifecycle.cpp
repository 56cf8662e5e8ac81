// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's life: first showing, activation, closing, the command line, the about
// box, the title and the status bar.
#include "ui/main/TMain.h"

#include "ai/widgets/TAI.h"
#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/selection/GoToRequest.h"
#include "catalog/selection/KeepAlive.h"
#include "catalog/selection/MainTitle.h"
#include "catalog/selection/ScriptFileRun.h"
#include "catalog/selection/StartupFiles.h"
#include "foundation/config/ConfStores.h"
#include "foundation/log/StartupTrace.h"
#include "foundation/log/TLog.h"
#include "platform/Platform.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace {
const QString kAuthor = QStringLiteral("The Kestrel developers");
const QString kProjectPage = QStringLiteral("https://github.com/kestrel-db/kestrel");
} // namespace

// The first showing queues FormShow once, on a zero timer. shown_ and showQueued_ stop later
// showings from queuing it again.
void TMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_ || showQueued_) return;
  showQueued_ = true;
  // After the window is on screen: the dialog of the first start and closing work from there.
  QTimer::singleShot(0, this, [this] { FormShow(arguments_); });
}

// Runs once; later calls return whether the window survived start. It registers the command-line
// databases, demands a connection when none exists, then handles the arguments and opens the
// startup files in that order.
bool TMain::FormShow(const QStringList& arguments) {
  if (shown_) return !endedAtStart_;
  shown_ = true;
  arguments_ = arguments;
  SetTitle(false);
  // Each start begins on the first page.
  PageControl1_->setCurrentIndex(0);
  panel_->FirstShow();
  const TStartupFiles files = StartupFilesOf(arguments);
  TDb* fileDatabase = RegisterStartupDatabases(files);
  TraceStartup("connections of the command line registered");
  // With no registered connection, the new-connection dialog runs. If still no database is
  // selected, the window closes and returns false, and endedAtStart_ makes later calls return
  // false too.
  if (list_->Registry().Count() == 0) {
    panel_->NewConnection();
    if (!GetSelectedDb()) {
      endedAtStart_ = true;
      close();
      return false;
    }
  }
  HandleArguments(arguments);
  OpenStartupFiles(files, fileDatabase);
  TTablePages* pages = tablesPage_->Pages();
  // The Data sub-page is made current only when it is visible.
  if (pages->PageVisible(pages->DataPage())) pages->setCurrentWidget(pages->DataPage());
  return true;
}

bool TMain::event(QEvent* event) {
  // Each activation is reported to FormActivate before the base class handles the event.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QMainWindow::event(event);
}

void TMain::FormActivate() {
  // Acts on the first activation only.
  if (!appStarting_) return;
  appStarting_ = false;
  if (chkAutoBackup_->isChecked() && hooks_.autoBackup) {
    hooks_.autoBackup();
    // The auto backup runs only when the checkbox is on and a hook is registered, and the table
    // list is refreshed after it.
    RefreshTables(true);
  }
}

// Unless the assistant refuses, the backup directory is saved to the configuration, the
// configuration is saved, and keep-alive stops before the base class closes.
void TMain::closeEvent(QCloseEvent* event) {
  // During a question the window closes when the question ends.
  if (TAI* ai = Assistant(); ai && !ai->FormCloseQuery()) {
    event->ignore();
    return;
  }
  conf().SetString(QStringLiteral("Directory"), QStringLiteral("Backup dir"), panel_->BackupDirEdit()->text());
  conf().Save();
  keepAlive_->Stop();
  QMainWindow::closeEvent(event);
}

void TMain::HandleArguments(const QStringList& arguments) {
  const auto request = GoToRequestOf(arguments);
  if (!request) return;
  const int row = list_->RowOfId(request->connectionId);
  // A row below 1 means the connection id is not listed, and the request is ignored.
  if (row < 1) return;
  {
    // The database selection goes straight to the requested table: it is the only one loaded.
    goToTable_ = request->tableName;
    // The guard clears goToTable_ when the block ends, exceptions included, so only this selection
    // sees it.
    const auto done = qScopeGuard([this] { goToTable_.clear(); });
    SelectConnectionRow(row);
  }
  // The table is selected only if the connection selection left a database selected.
  if (GetSelectedDb()) SelectTable(request->tableName);
}

// Selecting the row that is already current announces nothing, so the database selection is run
// directly.
void TMain::SelectConnectionRow(int row) {
  if (list_->Grid().CurrentRow() != row) {
    list_->SelectRow(row);  // the panel announces it: the database selection runs
  } else {
    DatabasesGridClick();
  }
}

// Shows a close-only information box with the program name, its version, the author line and the
// project page.
void TMain::ShowAbout() {
  const QString version = VersionText();
  TMessageBoxRequest box;
  box.caption = QStringLiteral("About");
  box.type = TMsgDlgType::mtInformation;
  box.buttons = mbClose;
  box.text = QStringLiteral("Kestrel\nVersion ") + version + QStringLiteral("\n\n") + kAuthor + QStringLiteral("\n") +
             kProjectPage;
  Platform().messageBoxes().show(box);
}

// Opens the script file that the log row's banner names as a query tab. No file, or no
// openQueryText hook, returns false. A read error is logged and returns false.
bool TMain::OpenLogLine(int row) {
  const QString file = Log().BannerFile(Log().Cell(1, row));
  if (file.isEmpty() || !hooks_.openQueryText) return false;
  QString text;
  QString error;
  if (!ReadScriptFile(file, text, &error)) {
    Log().AddError(error);
    return false;
  }
  hooks_.openQueryText(text);
  return true;
}

// With setTableName false, the title carries no connection, table or routine parts.
void TMain::SetTitle(bool setTableName) {
  TTitleParts parts;
  parts.withSelection = setTableName;
  if (setTableName) {
    if (const TDb* db = list_->GetDbByRow(list_->Grid().CurrentRow())) {
      parts.connection = db->name;
      parts.tablesPage = pcMain_->currentWidget() == tablesPage_;
      parts.functionsPage = pcMain_->currentWidget() == functionsPage_;
      // A routine is named only while the Functions page is current.
      if (const TFunction* fnc = parts.functionsPage ? GetSelectedFunction() : nullptr) parts.routine = fnc->Name;
      if (const TTable* table = GetSelectedTable()) {
        parts.table = table->Name;
        parts.description = table->Description;
      }
    }
  }
  setWindowTitle(MainTitle(parts));
}

void TMain::StatusBarTableUpdate() {
  TDb* db = list_->GetDbByRow(list_->Grid().CurrentRow());
  // Only a database whose active is 1 and that has a table list updates the status bar.
  if (!db || db->active != 1 || !db->tables) return;
  const int favorites = static_cast<int>(std::count_if(db->tables->begin(), db->tables->end(),
                                                       [](const auto& t) { return t->highlighting; }));
  const bool searching = !tablesPage_->SearchBox()->text().isEmpty();
  status_->SetPanel(0, TablesCountText(static_cast<int>(db->tables->size())));
  status_->SetPanel(1, SearchOrFavoritesText(searching, srchTableFound, favorites));
}
