// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's table of text cells: fixed (header) rows and columns, per-column widths and
// per-row heights (-1 = hidden), a current cell and a selection rectangle. It works without
// a window; a view (TStringGridView) draws it and follows its signals.
//
// Cells are addressed as (column, row), both 0-based. Row 0 of a data grid holds the column
// names and column 0 the row marker.
#include "foundation/grid/TCellText.h"

#include <QObject>
#include <QString>
#include <string_view>
#include <vector>

struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

class TStringGrid : public QObject {
  Q_OBJECT
public:
  explicit TStringGrid(QObject* parent = nullptr);
  TStringGrid(int colCount, int rowCount, QObject* parent = nullptr);

  // Size. Growing keeps the cells; shrinking drops the cells beyond the new size.
  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  void SetColCount(int count);
  void SetRowCount(int count);
  void SetSize(int colCount, int rowCount);
  // Room for `rowCount` rows of the current columns, so that growing to them moves no cells:
  // a loader can add rows as it fills them and the cells take memory only as they come.
  void ReserveRows(int rowCount);

  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetFixedCols(int count);
  void SetFixedRows(int count);

  // Cells. Reading outside the grid gives an empty text; writing outside it does nothing.
  // A view from CellUtf8 stays valid until the grid next changes.
  QString Cell(int col, int row) const;
  std::string_view CellUtf8(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  void SetCellUtf8(int col, int row, std::string_view utf8);
  // All cells of one row, left to right.
  QStringList Row(int row) const;
  void SetRowCells(int row, const QStringList& cells);
  void ClearRow(int row);
  void Clear();  // empties every cell, keeps the size

  // Structure.
  void InsertRow(int row);            // a new empty row at that index
  void DeleteRow(int row);            // rows below move up
  void DeleteCol(int col);            // columns to the right move left
  void MoveRow(int from, int to);
  void SwapRows(int a, int b);

  // Geometry in pixels; -1 hides the column or row.
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int ColWidth(int col) const;
  int RowHeight(int row) const;
  void SetColWidth(int col, int width);
  void SetRowHeight(int row, int height);
  // Every row's height, by row index (for scanning many rows quickly).
  const std::vector<int>& RowHeights() const { return rowHeights_; }
  bool ColVisible(int col) const { return ColWidth(col) > 0; }
  bool RowVisible(int row) const { return RowHeight(row) >= 0; }
  int GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(int width) { gridLineWidth_ = width; }
  // The drawn width of the grid's client area, used to fit columns.
  int ClientWidth() const { return clientWidth_; }
  void SetClientWidth(int width) { clientWidth_ = width; }
  QString FontName() const { return fontName_; }
  int FontSize() const { return fontSize_; }
  void SetFont(const QString& name, int pointSize);

  // Current cell and selection.
  int Col() const { return col_; }
  int CurrentRow() const { return row_; }
  void SetCurrent(int col, int row);  // also makes the selection that one cell
  // The current cell and the selection rectangle together, announced once.
  void SetCurrent(int col, int row, const TGridRect& selection);
  TGridRect Selection() const { return selection_; }
  void SetSelection(const TGridRect& rect);

  // Batch changes: signals are held back until the outermost EndUpdate, which sends one reset.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

  // Memory the cells hold, in bytes (for measuring loads).
  size_t MemoryBytes() const;

signals:
  void cellChanged(int col, int row);
  void structureChanged();  // size, rows or columns moved, or a batch ended
  void geometryChanged();   // widths, heights, fixed counts or font
  void currentChanged(int col, int row);

private:
  size_t index(int col, int row) const { return static_cast<size_t>(row) * static_cast<size_t>(colCount_) + static_cast<size_t>(col); }
  bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < colCount_ && row < rowCount_; }
  void notifyStructure();
  void notifyGeometry();
  void compactIfWorthIt();

  int colCount_ = 0;
  int rowCount_ = 0;
  int fixedCols_ = 0;
  int fixedRows_ = 0;
  std::vector<TCellText> cells_;  // row-major
  TCellArena arena_;              // the texts too long to live inside their cells
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 20;
  int gridLineWidth_ = 1;
  int clientWidth_ = 800;
  QString fontName_;
  int fontSize_ = 9;
  int col_ = 0;
  int row_ = 0;
  TGridRect selection_;
  int updateDepth_ = 0;
  bool pendingStructure_ = false;
  bool pendingGeometry_ = false;
};
