// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one Qt view of a TStringGrid. The grid's row 0 (when FixedRows() >= 1) is the column
// header and its column 0 (when FixedCols() >= 1) the row-marker header; further fixed rows and
// columns are drawn like header cells and cannot be selected. A column width or row height of
// -1 (or 0) hides the column or row. The grid's current cell and selection rectangle follow
// the user's clicks and keys, and SetCurrent/SetSelection in code move the view; column widths
// the user drags are written back to the grid. The grid's font, default sizes and grid-line
// width are applied to the view.
//
// Owner drawing: SetDrawCellHook installs a function called for every cell drawn (header
// cells too, with Fixed set); it returns true when it drew the cell, false to leave the cell
// to the default drawing. Cells, the hook and all signals use grid coordinates (col, row).
//
// Large grids: the view does no work per row when the grid is loaded. A grid reset costs what
// QTableView's own reset costs (its headers keep one size entry per row); rows are asked for
// their text only when drawn. Only rows whose height differs from the grid's default row
// height are passed to the row header one by one.
#include "foundation/grid/TStringGrid.h"

#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

class TStringGridModel;
class QKeyEvent;

struct TCellDrawState {
  bool Selected = false;     // inside the selection
  bool Focused = false;      // the grid's current cell
  bool Fixed = false;        // a fixed cell: the header row, the row-marker column or another fixed one
  bool ViewFocused = false;  // the view has the keyboard focus
};

// Draws cell (col, row) into `rect` (coordinates of the painter's device); returns true when
// the cell is drawn, false to have it drawn the default way. The painter's state is saved
// before the call and restored after it.
using TDrawCellHook = std::function<bool(QPainter&, const QRect&, int col, int row, const TCellDrawState&)>;

class TStringGridView : public QTableView {
  Q_OBJECT
public:
  // Shows `grid` (not owned); without one, the view makes and owns a grid of its own.
  explicit TStringGridView(TStringGrid* grid = nullptr, QWidget* parent = nullptr);
  ~TStringGridView() override;

  TStringGrid* Grid() const { return grid_; }
  void SetGrid(TStringGrid* grid);  // not owned
  TStringGridModel* Model() const { return model_; }

  // Sets the objectName and the accessible name of the view, and names its headers after it
  // ("<name>ColumnHeader", "<name>RowHeader").
  // The object name, and the name a screen reader says (its headers are "Column headers"
  // and "Row headers").
  void SetName(const QString& name, const QString& spoken);

  void SetDrawCellHook(TDrawCellHook hook);
  const TDrawCellHook& DrawCellHook() const { return drawCellHook_; }

  // Whole rows are selected instead of cells (the selection rectangle spans every column).
  bool RowSelect() const;
  void SetRowSelect(bool rowSelect);
  // The user may edit cells in place (typing, F2 or a double click); off by default.
  bool Editable() const;
  void SetEditable(bool editable);

  // The grid cell under `pos` (this widget's coordinates), header cells included: row 0 for
  // the column header, column 0 for the row-marker header. False when no cell is there.
  bool CellAt(const QPoint& pos, int& col, int& row) const;
  // The rectangle of a non-header cell in viewport coordinates; empty when it is not shown.
  QRect CellRect(int col, int row) const;
  // The grid row shown first below the header, and scrolling it there.
  int TopRow() const;
  void SetTopRow(int row);
  // How many rows of the default height fit into the viewport.
  int VisibleRowCount() const;

signals:
  void cellClicked(int col, int row);
  void cellDoubleClicked(int col, int row);
  void headerClicked(int col);     // a click on the column header (grid column)
  void rowHeaderClicked(int row);  // a click on the row-marker header (grid row)
  // Sent before the view handles a key, with the event not accepted. A handler that takes the
  // key calls event->accept(); the view then leaves it alone.
  void keyPressed(QKeyEvent* event);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void updateGeometries() override;

private:
  friend class TStringGridDelegate;
  friend class TStringGridHeader;

  void attachGrid(TStringGrid* grid);
  void onModelReset();
  void onGridGeometryChanged();
  void onGridCurrentChanged();
  void onColumnResized(int section, int oldSize, int newSize);
  void syncGeometry();      // grid sizes, hidden state, font and header visibility → view
  void syncRowHeights();
  void applyCurrent();      // grid current cell and selection → view
  void pushCurrentToGrid(); // view current cell and selection → grid
  void updateClientWidth();
  bool callDrawHook(QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) const;

  QPointer<TStringGrid> grid_;
  TStringGrid* ownGrid_ = nullptr;
  TStringGridModel* model_ = nullptr;
  TDrawCellHook drawCellHook_;
  std::vector<int> customRows_;  // model rows the row header holds at a non-default size or hidden
  bool syncing_ = false;         // true while the view and the grid are being brought in line
};
