// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/DataEditCommands.h"

#include "data/DataRowState.h"
#include "data/TData.h"
#include "data/edit/DataGridCommands.h"
#include "data/edit/DataRowEdit.h"
#include "data/edit/DataValueEdit.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlErrors.h"

namespace {
void Run(TData& data, TDataCommand command) {
  switch (command) {
  case TDataCommand::Edit: DataGridChangeValue(data); break;
  case TDataCommand::SetNull: DataGridChangeToNull(data); break;
  case TDataCommand::Copy: DataGridCopy(data); break;
  case TDataCommand::OpenWww: DataGridOpenWeb(data); break;
  case TDataCommand::GoToColumn: GoToColumn(data); break;
  case TDataCommand::DeleteRow:
    // A delete uses the whole selection when existsSelect finds one, else the current row alone.
    if (existsSelect(data))
      DataGridDeleteRows(data);
    else
      DataGridDelete(data);
    break;
  case TDataCommand::DeleteRows: DataGridDeleteRows(data); break;
  case TDataCommand::Insert: DataGridInsert(data, -1); break;
  case TDataCommand::InsertAsCopy:
    // A copy is based only on a data row. With the header current, -1 is passed, the same as a
    // plain insert.
    DataGridInsert(data, data.dataGrid->CurrentRow() >= 1 ? data.dataGrid->CurrentRow() : -1);
    break;
  case TDataCommand::SelectAll: DataGridSeleactAll(data); break;
  case TDataCommand::Paste: DataGridPaste(data); break;
  case TDataCommand::Fill: DataGridFillValues(data); break;
  }
}
} // namespace

bool HandleDataCommand(TData& data, TDataCommand command) {
  if (data.dataGrid == nullptr) return false;
  // Only ESqlError is caught here; any other exception passes to the caller.
  try {
    Run(data, command);
  } catch (const ESqlError&) {
    // Logged and shown where it failed; the grid keeps what it showed.
  }
  // True even when the statement failed, since the failure has already been reported.
  return true;
}

void InstallDataEditCommands() { SetDataCommandHandler(&HandleDataCommand); }
