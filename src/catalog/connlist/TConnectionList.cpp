// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/TConnectionList.h"

#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/ConnectionConfKeys.h"
#include "catalog/connlist/ConnectionGridRow.h"
#include "catalog/connlist/ConnectionMerge.h"
#include "foundation/config/ConfStores.h"
#include "foundation/grid/GridSort.h"

#include <algorithm>

namespace {
// Column widths in pixels: the on and name widths are set on loading, the others only on
// expanding, where kPanelMargin is added to the panel width asked for.
constexpr int kOnWidth = 24;
constexpr int kNameWidth = 130;
constexpr int kSizeWidth = 45;
constexpr int kHostWidth = 200;
constexpr int kOtherWidth = 100;
constexpr int kPanelMargin = 50;
// Any text other than this in column 0 counts as an inactive connection.
const QString kOn = QStringLiteral("1");
} // namespace

// Two rows, the header and one empty data row, so an empty list still has a row; store_ stays
// null, so Store() falls back to conf().
TConnectionList::TConnectionList() : registry_(&listDb) {
  grid_.SetSize(kConnectionColCount, 2);
  grid_.SetFixedRows(1);
  grid_.SetRowCells(0, ConnectionGridHeader());
}

TConnectionList::TConnectionList(TDbList& registry, TMConf& store) : TConnectionList() {
  registry_ = &registry;
  store_ = &store;
}

TConnectionList::~TConnectionList() {
  // Unregisters only when this list is the registered source, so destroying another list leaves
  // the registration in place.
  if (SelectedDbSource() == this) SetSelectedDbSource(nullptr);
}

TMConf& TConnectionList::Store() { return store_ ? *store_ : conf(); }

void TConnectionList::Load() {
  // The merge is installed on the store before the registry reads from it.
  InstallConnectionMerge(Store());
  registry_->LoadFromConf(Store());
  grid_.BeginUpdate();
  // With 3 connections the grid gets 4 rows; with none it keeps 2, the header and one empty row.
  grid_.SetSize(kConnectionColCount, std::max(registry_->Count() + 1, 2));
  grid_.SetFixedRows(1);
  grid_.SetFixedCols(0);
  grid_.Clear();
  grid_.SetRowCells(0, ConnectionGridHeader());
  // Registry row r fills grid row r, so right after loading the grid order is the registry's
  // order.
  for (int r = 1; r <= registry_->Count(); ++r) assignToStringGrid(*registry_->ByRow(r), grid_, r);
  grid_.SetColWidth(kColOn, kOnWidth);
  grid_.SetColWidth(kColName, kNameWidth);
  grid_.SetCurrent(kColName, 1);
  grid_.EndUpdate();
}

bool TConnectionList::HasMySql() const { return HasEngine(TEngine::MySql); }

bool TConnectionList::HasEngine(TEngine engine) const {
  return std::any_of(registry_->Records().begin(), registry_->Records().end(),
                     [engine](const auto& db) { return db->Driver() && db->Driver()->engine == engine; });
}

TDb* TConnectionList::GetDbByRow(int row) {
  if (row < 1 || row >= grid_.RowCount()) return nullptr;
  TDb* db = registry_->Find(grid_.Cell(kColId, row));
  // Sorting and deleting move rows, so the record's row is refreshed on every lookup; DeleteRecord
  // relies on this value.
  if (db) db->row = row;
  return db;
}

TDb* TConnectionList::GetSelectedDb() {
  const int last = grid_.RowCount() - 1;
  // Example: with connections registered and the header as current row, row 1 becomes current
  // before it is read; an empty registry leaves the current row as it is.
  if (registry_->Count() > 0 && (grid_.CurrentRow() < 1 || grid_.CurrentRow() > last)) SelectRow(1);
  const int row = grid_.CurrentRow();
  return row >= 1 && row <= last ? GetDbByRow(row) : nullptr;
}

int TConnectionList::RowOfId(const QString& id) const {
  // An empty id would match the empty row of an empty list, so it is refused.
  if (id.isEmpty()) return -1;
  for (int r = 1; r < grid_.RowCount(); ++r) {
    if (grid_.Cell(kColId, r) == id) return r;
  }
  return -1;
}

void TConnectionList::SelectRow(int row) {
  if (row < 1 || row >= grid_.RowCount()) return;
  // The id column and hidden columns cannot hold the cursor, so the name column takes over there.
  grid_.SetCurrent(CanSelectCell(grid_.Col()) ? grid_.Col() : kColName, row);
}

bool TConnectionList::CanSelectCell(int col) const {
  return col >= 0 && col < grid_.ColCount() && col != kColId && grid_.ColVisible(col);
}

bool TConnectionList::RowActive(int row) const { return grid_.Cell(kColOn, row) == kOn; }

void TConnectionList::SaveConnection(TDb& db, int row) {
  // The row number is the key the connection is stored under, so it is written into the record
  // before saving.
  db.row = row;
  db.saveToConf(Store());
}

void TConnectionList::SetEditText(int col, int row, const QString& text) {
  // The cell changes even when the row has no connection, as with the empty row of an empty list.
  grid_.SetCell(col, row, text);
  TDb* db = GetDbByRow(row);
  if (!db) return;
  WriteCellToDb(*db, col, text);
  SaveConnection(*db, row);
}

void TConnectionList::ConnectionEdited(TDb& db) {
  const int row = RowOfId(db.id);
  if (row < 1) return;
  assignToStringGrid(db, grid_, row);
  SaveConnection(db, row);
}

void TConnectionList::SaveDatabaseGridToConf() {
  TMConf& store = Store();
  const bool wasEnabled = store.enabled;
  // With saving off, each SaveConnection below only changes the store in memory; the old setting
  // is restored and the file written once at the end.
  store.SaveOff();
  int saved = 0;
  for (int r = 1; r < grid_.RowCount(); ++r) {
    TDb* db = GetDbByRow(r);
    if (!db) continue;  // the empty row of an empty list
    for (int c = 0; c < grid_.ColCount(); ++c) WriteCellToDb(*db, c, grid_.Cell(c, r));
    // Connections are renumbered 1, 2, … in grid order; three connections get rows 1 to 3 and a
    // count of 4.
    SaveConnection(*db, ++saved);
  }
  store.SetInteger(QStringLiteral("db"), QStringLiteral("count"), saved + 1);
  // A list that shrank from 5 to 3 connections leaves no keys of rows 4 and 5 behind.
  RemoveRowKeysFrom(store, saved + 1);
  store.enabled = wasEnabled;
  store.Save();
}

void TConnectionList::SwitchPress(int row) {
  if (!GetDbByRow(row)) return;
  // Pressing an active row makes the drag value "0", so every row passed until release is switched
  // off.
  mouseSwitch_ = RowActive(row) ? QStringLiteral("0") : kOn;
  SwitchOver(row);
}

void TConnectionList::SwitchOver(int row) {
  // Empty between a release and the next press, so moving without a press changes nothing.
  if (mouseSwitch_.isEmpty()) return;
  TDb* db = GetDbByRow(row);
  if (!db || grid_.Cell(kColOn, row) == mouseSwitch_) return;
  grid_.SetCell(kColOn, row, mouseSwitch_);
  WriteCellToDb(*db, kColOn, mouseSwitch_);
  SaveConnection(*db, row);
}

void TConnectionList::SortByColumn(int col) {
  if (col < 0 || col >= grid_.ColCount()) return;
  // The id is read before sorting moves the rows; afterwards RowOfId finds its new row, and the -1
  // of a missing id is ignored by SelectRow.
  const QString selectedId = grid_.Cell(kColId, grid_.CurrentRow());
  UsporiadajPole(grid_, col, TypText);
  SaveDatabaseGridToConf();
  SelectRow(RowOfId(selectedId));
}

std::optional<QString> TConnectionList::CurrentCellCopyText() const {
  if (grid_.Col() == kColPassword) return std::nullopt;
  return grid_.Cell(grid_.Col(), grid_.CurrentRow());
}

int TConnectionList::DatabasesGridIncrease() {
  grid_.BeginUpdate();
  grid_.SetColWidth(kColSize, kSizeWidth);
  grid_.SetColWidth(kColHost, kHostWidth);
  for (int c = kColHost + 1; c < grid_.ColCount(); ++c) grid_.SetColWidth(c, kOtherWidth);
  grid_.EndUpdate();
  return VisibleColumnsWidth() + kPanelMargin;
}

int TConnectionList::DatabasesGridReduce() {
  grid_.BeginUpdate();
  // Width -1 hides each column from the host column onwards.
  for (int c = kColHost; c < grid_.ColCount(); ++c) grid_.SetColWidth(c, -1);
  // Column 0 stays visible, so the current cell does not end up in a hidden column.
  grid_.SetCurrent(kColOn, grid_.CurrentRow());
  grid_.EndUpdate();
  return VisibleColumnsWidth();
}

int TConnectionList::VisibleColumnsWidth() const {
  int width = 0;
  for (int c = 0; c < grid_.ColCount(); ++c) {
    // Each visible column counts with one grid line; widths 24 and 130 with 1-pixel lines give
    // 156.
    if (grid_.ColVisible(c)) width += grid_.ColWidth(c) + grid_.GridLineWidth();
  }
  return width;
}
