// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/widgets/TStringGridModel.h"

#include "foundation/grid/TStringGrid.h"

#include <algorithm>

TStringGridModel::TStringGridModel(TStringGrid* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
  // The counts are read before connecting. No reset is needed here because no view is attached
  // yet.
  reload();
  connectGrid();
}

void TStringGridModel::SetGrid(TStringGrid* grid) {
  if (grid == grid_) return;
  beginResetModel();
  // Every connection from the old grid to this model is removed, the destroyed lambda included, so
  // a later destruction of the old grid cannot reset this model.
  if (grid_) disconnect(grid_, nullptr, this, nullptr);
  grid_ = grid;
  reload();
  connectGrid();
  endResetModel();
}

void TStringGridModel::connectGrid() {
  // A null grid gets no connections and leaves the zero counts from reload.
  if (!grid_) return;
  connect(grid_, &TStringGrid::structureChanged, this, &TStringGridModel::onStructureChanged);
  connect(grid_, &TStringGrid::geometryChanged, this, &TStringGridModel::onGeometryChanged);
  connect(grid_, &TStringGrid::cellChanged, this, &TStringGridModel::onCellChanged);
  // A grid destroyed before the model leaves an empty model behind.
  connect(grid_, &QObject::destroyed, this, [this] {
    // At this point the QPointer already reads null. Clearing it explicitly and reloading gives
    // zero rows and columns inside a proper reset.
    beginResetModel();
    grid_ = nullptr;
    reload();
    endResetModel();
  });
}

void TStringGridModel::reload() {
  if (!grid_) {
    rows_ = cols_ = headerRows_ = headerCols_ = fixedRows_ = fixedCols_ = 0;
    return;
  }
  fixedRows_ = grid_->FixedRows();
  fixedCols_ = grid_->FixedCols();
  // Only the first fixed row and column become headers. Example: FixedRows 2 gives headerRows_ 1,
  // so model row 0 is grid row 1, which is still fixed and reports FixedRole.
  headerRows_ = std::min(fixedRows_, 1);
  headerCols_ = std::min(fixedCols_, 1);
  // A grid with rows but only its header row, or with none, clamps to 0 model rows.
  rows_ = std::max(0, grid_->RowCount() - headerRows_);
  cols_ = std::max(0, grid_->ColCount() - headerCols_);
}

void TStringGridModel::onStructureChanged() {
  beginResetModel();
  reload();
  endResetModel();
}

void TStringGridModel::onGeometryChanged() {
  // Only a change in the fixed counts alters the header split. Other geometry changes are left to
  // the view.
  if (!grid_ || (grid_->FixedRows() == fixedRows_ && grid_->FixedCols() == fixedCols_)) return;
  onStructureChanged();
}

void TStringGridModel::onCellChanged(int col, int row) {
  const int modelRow = ModelRow(row);
  const int modelCol = ModelCol(col);
  // The header row is tested first. The corner cell (0,0) has modelCol -1 and modelRow -1, so it
  // emits nothing. Example: with header column 1, grid cell (3,0) updates horizontal section 2.
  if (row < headerRows_ && modelCol >= 0) {
    emit headerDataChanged(Qt::Horizontal, modelCol, modelCol);
  } else if (col < headerCols_ && modelRow >= 0) {
    emit headerDataChanged(Qt::Vertical, modelRow, modelRow);
  } else if (modelRow >= 0 && modelCol >= 0) {
    const QModelIndex at = index(modelRow, modelCol);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
  }
}

int TStringGridModel::ModelRow(int gridRow) const {
  const int row = gridRow - headerRows_;
  // The result is -1 for the header row and for rows beyond the cached count, so cells the model
  // does not show are skipped.
  return row >= 0 && row < rows_ ? row : -1;
}

int TStringGridModel::ModelCol(int gridCol) const {
  const int col = gridCol - headerCols_;
  return col >= 0 && col < cols_ ? col : -1;
}

QModelIndex TStringGridModel::IndexOf(int col, int row) const {
  const int modelRow = ModelRow(row);
  const int modelCol = ModelCol(col);
  return modelRow >= 0 && modelCol >= 0 ? index(modelRow, modelCol) : QModelIndex();
}

bool TStringGridModel::IsFixed(int col, int row) const { return row < fixedRows_ || col < fixedCols_; }

int TStringGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TStringGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
  if (!grid_ || !index.isValid()) return {};
  // The grid coordinates are not checked again. A grid that shrank before its reset returns empty
  // text through Cell.
  const int col = GridCol(index.column());
  const int row = GridRow(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return grid_->Cell(col, row);
    case FixedRole:
      return IsFixed(col, row);
    default:
      return {};
  }
}

bool TStringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!grid_ || !index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const int col = GridCol(index.column());
  const int row = GridRow(index.row());
  const QString text = value.toString();
  // The check is asked only when the text actually differs. Writing back the same text skips it
  // but still calls SetCell.
  if (editCheck_ && text != grid_->Cell(col, row) && !editCheck_(col, row, text)) return false;
  grid_->SetCell(col, row, text);  // cellChanged → dataChanged
  return true;
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // AccessibleTextRole is answered too, so accessibility tools read the same names that are drawn.
  if (!grid_ || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  if (orientation == Qt::Horizontal) {
    if (headerRows_ == 0 || section < 0 || section >= cols_) return {};
    return grid_->Cell(GridCol(section), 0);
  }
  if (headerCols_ == 0 || section < 0 || section >= rows_) return {};
  return grid_->Cell(0, GridRow(section));
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Fixed cells are enabled but neither selectable nor editable.
  if (IsFixed(GridCol(index.column()), GridRow(index.row()))) return Qt::ItemIsEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_) flags |= Qt::ItemIsEditable;
  return flags;
}
