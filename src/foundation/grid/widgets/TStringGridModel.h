// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The item model over a TStringGrid: what TStringGridView draws and what accessibility tools
// read. It holds no copy of the cells; every cell is read from the grid when asked for.
//
// Fixed rows and columns: the grid's first fixed row (row 0, the column names) is the model's
// horizontal header and its first fixed column (column 0, the row marker) the vertical
// header. Any further fixed rows or columns are ordinary model rows or columns whose cells
// report FixedRole = true and are not selectable. Hidden columns and rows (-1) stay in the
// model; the view hides them.
//
// The model follows the grid's signals: structureChanged resets the model, cellChanged sends
// dataChanged (or headerDataChanged for a header cell), and a geometryChanged that changes
// the number of fixed rows or columns resets it too. Row and column counts are cached at each
// reset, so a grid that changed size reads consistently until its signal arrives.
#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

class TStringGrid;

class TStringGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Roles { FixedRole = Qt::UserRole + 1 };  // bool: a fixed cell beyond the header row/column

  explicit TStringGridModel(TStringGrid* grid, QObject* parent = nullptr);

  TStringGrid* Grid() const { return grid_; }
  void SetGrid(TStringGrid* grid);

  // Cells the user may edit in place (setData writes them to the grid); off by default.
  bool Editable() const { return editable_; }
  void SetEditable(bool editable) { editable_ = editable; }
  // Asked with the grid cell and the text before an edit is written: false refuses it (the
  // cell keeps what it held; the check tells the user why). None by default.
  using TEditCheck = std::function<bool(int col, int row, const QString& text)>;
  void SetEditCheck(TEditCheck check) { editCheck_ = std::move(check); }

  // 1 when the grid's row 0 / column 0 is shown as a header, else 0.
  int HeaderRows() const { return headerRows_; }
  int HeaderCols() const { return headerCols_; }
  // Model ↔ grid coordinates. ModelRow/ModelCol give -1 for the header row/column and for
  // anything outside the grid.
  int GridRow(int modelRow) const { return modelRow + headerRows_; }
  int GridCol(int modelCol) const { return modelCol + headerCols_; }
  int ModelRow(int gridRow) const;
  int ModelCol(int gridCol) const;
  QModelIndex IndexOf(int col, int row) const;  // invalid for header cells
  bool IsFixed(int col, int row) const;  // a grid cell in a fixed row or column

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  void connectGrid();
  void reload();  // re-reads counts; call between beginResetModel and endResetModel
  void onStructureChanged();
  void onGeometryChanged();
  void onCellChanged(int col, int row);

  QPointer<TStringGrid> grid_;
  int rows_ = 0;        // model rows
  int cols_ = 0;        // model columns
  int headerRows_ = 0;  // 0 or 1
  int headerCols_ = 0;
  int fixedRows_ = 0;   // the grid's counts at the last reset
  int fixedCols_ = 0;
  bool editable_ = false;
  TEditCheck editCheck_;
};
