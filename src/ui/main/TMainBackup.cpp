// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's backup commands: "Backup" on the connections page and the automatic
// backup of the first activation run the backup dialog over the active connections,
// "Optimize" the optimisation dialog; "Restore database" restores an MS SQL or PostgreSQL
// database from a backup.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "foundation/Dialogs.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/MsSqlBackup.h"
#include "maintenance/PostgresBackup.h"
#include "maintenance/widgets/TbackupForm.h"
#include "maintenance/widgets/ToptimizeForm.h"
#include "platform/Platform.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QLineEdit>

void TMain::InstallBackupCommands() {
  const auto run = [this] { RunBackupDialog(panel_->List(), panel_->BackupDirEdit()->text(), this); };
  panel_->SetCommand(TConnectionPanel::TCommand::Backup, [this, run] {
    run();
    RefreshTables(true);
  });
  hooks_.autoBackup = run;  // the first activation reloads the tables afterwards
  panel_->SetCommand(TConnectionPanel::TCommand::Optimize, [this] {
    RunOptimizeDialog(panel_->List(), this);
    RefreshTables(true);
  });
  panel_->SetCommand(TConnectionPanel::TCommand::Restore, [this] { Restoredatabase1Click(); });
  connect(tablesPage_->Pages()->BackupsGridView(), &TStringGridView::cellDoubleClicked, this,
          [this](int, int row) { BackupsGridDblClick(row); });
}

void TMain::BackupsGridDblClick(int row) {
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  if (db == nullptr || table == nullptr) return;
  const QString date = tablesPage_->Pages()->BackupsGrid().Cell(1, row);
  if (date.isEmpty()) return;
  for (const TBackup& backup : GetBackups(*db, panel_->BackupDirEdit()->text(), table->Name)) {
    const QString file = backup.fileName();
    if (!file.isEmpty() && file.contains(date)) Platform().desktop().showInFileManager(file);
  }
}

void TMain::Restoredatabase1Click() {
  TDb* db = GetSelectedDb();
  if (db == nullptr || !(db->isMsSql() || db->isPostgres())) return;
  if (db->active != 1) {
    DlgSprava(QStringLiteral("The database is deactivated!"));
    return;
  }
  const QStringList files = Platform().fileDialogs().getOpenFileNames(
      QStringLiteral("Restore database ") + db->name, panel_->BackupDirEdit()->text(), QString());
  if (files.isEmpty()) return;
  if (db->isPostgres()) {
    // pg_restore writes into the database itself; the catalog is read again afterwards.
    RestorePostgres(*db, files.first());
    db->functions.reset();
    RefreshTables(true);
    return;
  }
  try {
    if (db->CatalogConnected()) RestoreMsSql(*db, files);
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
  }
  // Back on the database itself (the restore switched to master). A record whose catalog
  // runs on a runner of its own has no live connection to renew.
  if (db->catalogRunner == nullptr) {
    try {
      ForgetConnectedParams();
      db->dbConnect();
    } catch (const ESqlError& e) {
      Log().AddError(e.Message());
    }
  }
  RefreshTables(true);
}
