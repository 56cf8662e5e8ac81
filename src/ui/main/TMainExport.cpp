// SPDX-License-Identifier: GPL-3.0-or-later
// Exports from the main window: "Export data as" of the tables menu and the data grids' menu,
// "Export columns" of the columns menu and "Save … to file" of the routines menu.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "data/TData.h"
#include "data/widgets/TDataPopupMenu.h"
#include "foundation/Dialogs.h"
#include "query/export/ExportFile.h"
#include "query/export/ExportTable.h"
#include "query/widgets/Tcloud.h"
#include "ui/dialogs/TExportColumns.h"
#include "ui/dialogs/TexportData.h"
#include "ui/main/TQueryTabs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <memory>

namespace {
using I = TSchemaItem;

// Maps an export menu item to its options. The autoincrement item clears the last flag, the joined
// item sets the middle flag, and ExportUpdate uses update statements. Every other item gives
// Insert with only the last flag set.
TExportOptions OptionsOf(TSchemaItem item) {
  switch (item) {
    case I::ExportInsertAutoinc: return {TExportStatements::Insert, false, false};
    case I::ExportInsertJoined: return {TExportStatements::Insert, true, false};
    case I::ExportUpdate: return {TExportStatements::Update, false, true};
    default: return {TExportStatements::Insert, false, true};
  }
}

// Looks the item up in ExportDataItems. An item that isn't listed gives an empty caption, and then
// the dialog's message ends in " as ".
QString CaptionOf(TSchemaItem item) {
  for (const TSchemaMenuItem& entry : ExportDataItems())
    if (entry.item == item) return entry.caption;
  return {};
}

// The modal progress of an export with dependent rows: shown for the parents, its Cancel
// asked between them.
class TDependentProgress {
public:
  explicit TDependentProgress(QWidget* parent) : parent_(parent) {}

  // The dialog is made only when the exporter reports its parent count. Until then parentDone
  // moves nothing on screen and stopRequested is false. The callbacks capture this, so the object
  // must outlive the export call.
  TExportProgress Callbacks() {
    TExportProgress progress;
    progress.parentsCounted = [this](qint64 parents) {
      dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Exporting rows with their joined tables…"),
                                                  QStringLiteral("Cancel"), 0, static_cast<int>(parents), parent_);
      dialog_->setObjectName(QStringLiteral("exportProgress"));
      dialog_->setWindowModality(Qt::WindowModal);
      // Exports that finish within 300 ms never show the dialog.
      dialog_->setMinimumDuration(300);
      dialog_->setValue(0);
    };
    progress.parentDone = [this](qint64 done) {
      if (dialog_) dialog_->setValue(static_cast<int>(done));
      // Processing events here lets the dialog repaint and a Cancel click register before
      // stopRequested is next asked.
      QCoreApplication::processEvents();
    };
    progress.stopRequested = [this] { return dialog_ && dialog_->wasCanceled(); };
    return progress;
  }

private:
  QWidget* parent_;
  std::unique_ptr<QProgressDialog> dialog_;
};
} // namespace

// Registers one tables-menu hook per export-data item. It also sets the export hook of the data
// grids' shared popup and the commands for exporting columns and saving a routine.
void TMain::InstallExportCommands() {
  for (const TSchemaMenuItem& entry : ExportDataItems()) {
    // The item is copied so that each hook captures its own menu item.
    const TSchemaItem item = entry.item;
    SetSchemaCommandHook(item, [this, item] {
      TDb* db = GetSelectedDb();
      const TTable* table = GetSelectedTable();
      // The tables menu passes an empty query: the selected table is exported, not a grid's query.
      if (db != nullptr && table != nullptr) ExportTableAs(*db, *table, QString(), item);
    });
  }
  // The shared menu outlives a main window: the command checks that its window is there.
  DataPopupMenu().SetExportHook([self = QPointer<TMain>(this)](TData& data, TSchemaItem item) {
    // A grid's table is found by its data's table name. The grid's query, without its ORDER BY, is
    // what gets exported.
    const TTable* table = data.DB != nullptr ? data.DB->GetTableByName(data.TableName()) : nullptr;
    if (self && table != nullptr) self->ExportTableAs(*data.DB, *table, data.GetQueryWithoutOrderBy(), item);
  });
  SetSchemaCommandHook(I::ExportColumns, [this] { ShowExportColumns(); });
  SetSchemaCommandHook(I::SaveRoutineToFile, [this] { SaveRoutineToFile(); });
}

// Asks for the destination, asks for a path when that is a file, then runs the export under the
// progress dialog. The lines go to the file, or to a new query tab, and for the second computer
// the tab's text is then sent on.
void TMain::ExportTableAs(TDb& db, const TTable& table, const QString& query, TSchemaItem item) {
  TexportData dialog(this);
  dialog.SetMessages(QStringLiteral("Export table ") + db.fTable(table.Name) + QStringLiteral(" as ") + CaptionOf(item),
                     query);
  if (!dialog.Ask()) return;
  const bool toFile = dialog.expType == TexportData::ExportToFile;
  const bool toOtherComputer = dialog.expType == TexportData::ExportToSecondComputer;
  // Any other choice in the dialog ends without exporting.
  if (!toFile && !toOtherComputer && dialog.expType != TexportData::ExportToQuery) return;
  const QString path = toFile ? AskExportFile(table.Name) : QString();
  // An empty path, such as when the file question is cancelled, stops before any export work is
  // done.
  if (toFile && path.isEmpty()) return;
  TDependentProgress progress(this);
  // ExportTable runs while progress is still in scope, which its callbacks need.
  const TExportOutcome outcome = ExportTable(db, table, query, OptionsOf(item), progress.Callbacks());
  if (!outcome.Ok()) {
    DlgChyba(outcome.error);
    return;
  }
  if (toFile) {
    SaveExportFile(path, ExportText(outcome.lines));
    return;
  }
  // The query tab gets the lines joined with CRLF. For a second computer, the tab's editor text is
  // what Tcloud sends.
  IQueryTabPage* tab = queryTabs_->CreateAndUseQuery(outcome.lines.join(QStringLiteral("\r\n")));
  if (toOtherComputer && tab != nullptr) {
    Tcloud cloud(this);
    cloud.Start(tab->EditorText());
  }
}

// Does nothing unless both a database and a table are selected.
void TMain::ShowExportColumns() {
  TDb* db = GetSelectedDb();
  const TTable* table = GetSelectedTable();
  if (db == nullptr || table == nullptr) return;
  // One window for the session: it keeps the user's choice between its uses.
  if (exportColumns_ == nullptr) exportColumns_ = new TExportColumns(this);
  exportColumns_->table = table->Name;
  // The column list is cleared and refilled on each use so it follows the current table. A table
  // without a column list leaves it empty.
  exportColumns_->columns.clear();
  if (const TColumnList* columns = db->GetColumns(table->Name))
    for (const auto& column : *columns) exportColumns_->columns << column->name;
  exportColumns_->Execute();
}

void TMain::SaveRoutineToFile() {
  TDb* db = GetSelectedDb();
  TFunction* routine = GetSelectedFunction();
  // Does nothing unless both a database and a routine are selected.
  if (db != nullptr && routine != nullptr) ExportFunctionFoFile(*db, *routine);
}
