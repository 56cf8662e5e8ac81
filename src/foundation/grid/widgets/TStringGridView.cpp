// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/widgets/TStringGridView.h"

#include "foundation/grid/widgets/TStringGridModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>

// Draws the cells: the owner-draw hook first, then fixed cells like header sections and the
// rest the standard way.
class TStringGridDelegate : public QStyledItemDelegate {
public:
  // The view is the QObject parent, so the delegate is deleted with it.
  explicit TStringGridDelegate(TStringGridView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TStringGridModel* model = view_->model_;
    const int col = model->GridCol(index.column());
    const int row = model->GridRow(index.row());
    TCellDrawState state;
    state.Selected = (option.state & QStyle::State_Selected) != 0;
    // Focus is taken from the view's current index, not from the option's state.
    state.Focused = view_->currentIndex() == index;
    state.Fixed = model->IsFixed(col, row);
    state.ViewFocused = view_->hasFocus();
    // If the hook returns true, it has drawn the whole cell and no default drawing follows.
    if (view_->callDrawHook(*painter, option.rect, col, row, state)) return;
    if (!state.Fixed) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // Fixed cells beyond the header row and column are drawn as raised header sections in the
    // view's style, so they look like the headers.
    QStyleOptionHeader header;
    header.initFrom(view_);
    header.rect = option.rect;
    header.text = index.data(Qt::DisplayRole).toString();
    header.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    header.orientation = Qt::Horizontal;
    header.position = QStyleOptionHeader::Middle;
    header.state |= QStyle::State_Raised;
    view_->style()->drawControl(QStyle::CE_Header, &header, painter, view_);
  }

private:
  TStringGridView* view_;
};

// The column header (the grid's row 0) and the row-marker header (the grid's column 0), with
// the owner-draw hook.
class TStringGridHeader : public QHeaderView {
public:
  TStringGridHeader(Qt::Orientation orientation, TStringGridView* view) : QHeaderView(orientation, view), view_(view) {}

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    const TStringGridModel* model = view_->model_;
    const bool horizontal = orientation() == Qt::Horizontal;
    // A horizontal section maps to a grid column in row 0, and a vertical one to a grid row in
    // column 0. Selected and Focused keep their defaults.
    const int col = horizontal ? model->GridCol(logicalIndex) : 0;
    const int row = horizontal ? 0 : model->GridRow(logicalIndex);
    TCellDrawState state;
    state.Fixed = true;
    state.ViewFocused = view_->hasFocus();
    if (view_->callDrawHook(*painter, rect, col, row, state)) return;
    QHeaderView::paintSection(painter, rect, logicalIndex);
  }

private:
  TStringGridView* view_;
};

TStringGridView::TStringGridView(TStringGrid* grid, QWidget* parent) : QTableView(parent) {
  qRegisterMetaType<QKeyEvent*>();  // keyPressed can be queued or spied on
  if (!grid) {
    // Without a grid, the view creates its own as a child, which is destroyed with the view.
    ownGrid_ = new TStringGrid(this);
    grid = ownGrid_;
  }
  auto* columns = new TStringGridHeader(Qt::Horizontal, this);
  auto* rows = new TStringGridHeader(Qt::Vertical, this);
  setHorizontalHeader(columns);
  setVerticalHeader(rows);
  // Pressing a header section reports a click; it does not select the column or row.
  for (QHeaderView* header : {static_cast<QHeaderView*>(columns), static_cast<QHeaderView*>(rows)}) {
    disconnect(header, &QHeaderView::sectionPressed, this, nullptr);
    // Removing the sectionEntered handler also stops dragging across headers from extending a
    // selection.
    disconnect(header, &QHeaderView::sectionEntered, this, nullptr);
    header->setMinimumSectionSize(1);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsClickable(true);
  }
  columns->setSectionResizeMode(QHeaderView::Interactive);
  // Row heights cannot be dragged. Only column widths are interactive, and onColumnResized writes
  // them back to the grid.
  rows->setSectionResizeMode(QHeaderView::Fixed);

  setItemDelegate(new TStringGridDelegate(this));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Editing stays off until SetEditable turns it on.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setCornerButtonEnabled(false);
  setWordWrap(false);
  // Tab moves focus out of the grid rather than between its cells.
  setTabKeyNavigation(false);

  model_ = new TStringGridModel(grid, this);
  setModel(model_);
  // Connected after setModel, so it runs after the view's and the headers' own reset.
  connect(model_, &QAbstractItemModel::modelReset, this, &TStringGridView::onModelReset);
  // selectionModel() exists only after setModel. Both current and selection changes are pushed to
  // the grid.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TStringGridView::pushCurrentToGrid);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TStringGridView::pushCurrentToGrid);
  connect(columns, &QHeaderView::sectionResized, this, &TStringGridView::onColumnResized);
  // Header clicks are reported in grid coordinates. Example: with a marker column, column section
  // 2 reports grid column 3.
  connect(columns, &QHeaderView::sectionClicked, this, [this](int section) { emit headerClicked(model_->GridCol(section)); });
  connect(rows, &QHeaderView::sectionClicked, this, [this](int section) { emit rowHeaderClicked(model_->GridRow(section)); });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    emit cellClicked(model_->GridCol(index.column()), model_->GridRow(index.row()));
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    emit cellDoubleClicked(model_->GridCol(index.column()), model_->GridRow(index.row()));
  });

  SetName(QStringLiteral("stringGrid"), QString());
  // attachGrid runs after the model exists. The model's first reload happened before any
  // connection, so onModelReset is called directly once.
  attachGrid(grid);
  onModelReset();
}

TStringGridView::~TStringGridView() {
  // The model and an own grid are children, destroyed after this view: neither the view nor
  // the model may hear from the grid any more.
  if (!grid_) return;
  // Removing both sets of connections stops the grid's signals from reaching this view and the
  // model while they are being torn down.
  disconnect(grid_, nullptr, this, nullptr);
  disconnect(grid_, nullptr, model_, nullptr);
}

void TStringGridView::SetGrid(TStringGrid* grid) {
  if (grid == grid_) return;
  // The view's grid_ is switched before the model resets, so onModelReset syncs against the new
  // grid.
  attachGrid(grid);
  model_->SetGrid(grid);  // resets the model, which brings the view in line
}

void TStringGridView::attachGrid(TStringGrid* grid) {
  // Only this view's connections are removed; the model manages its own.
  if (grid_) disconnect(grid_, nullptr, this, nullptr);
  grid_ = grid;
  if (!grid_) return;
  connect(grid_, &TStringGrid::geometryChanged, this, &TStringGridView::onGridGeometryChanged);
  connect(grid_, &TStringGrid::currentChanged, this, &TStringGridView::onGridCurrentChanged);
}

void TStringGridView::SetName(const QString& name, const QString& spoken) {
  setObjectName(name);
  setAccessibleName(spoken);
  // The header names are derived from the view's name, such as "stringGridColumnHeader".
  horizontalHeader()->setObjectName(name + QStringLiteral("ColumnHeader"));
  horizontalHeader()->setAccessibleName(QStringLiteral("Column headers"));
  verticalHeader()->setObjectName(name + QStringLiteral("RowHeader"));
  verticalHeader()->setAccessibleName(QStringLiteral("Row headers"));
}

void TStringGridView::SetDrawCellHook(TDrawCellHook hook) {
  drawCellHook_ = std::move(hook);
  // The hook draws cells and both headers, so all three viewports are repainted.
  viewport()->update();
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
}

bool TStringGridView::callDrawHook(QPainter& painter, const QRect& rect, int col, int row,
                                   const TCellDrawState& state) const {
  if (!drawCellHook_) return false;
  // save and restore keep the hook's pen, font and clip changes out of the default drawing and out
  // of later cells.
  painter.save();
  const bool drawn = drawCellHook_(painter, rect, col, row, state);
  painter.restore();
  return drawn;
}

bool TStringGridView::RowSelect() const { return selectionBehavior() == QAbstractItemView::SelectRows; }

void TStringGridView::SetRowSelect(bool rowSelect) {
  setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  // The grid's selection is applied again, so it widens to whole rows or narrows back to cells.
  applyCurrent();
}

bool TStringGridView::Editable() const { return model_->Editable(); }

void TStringGridView::SetEditable(bool editable) {
  model_->SetEditable(editable);
  setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed
                           : QAbstractItemView::NoEditTriggers);
}

// pos is in the view's coordinates. The headers are tested first: a column header hit gives row 0
// and a row header hit gives column 0. On false, col and row are left untouched.
bool TStringGridView::CellAt(const QPoint& pos, int& col, int& row) const {
  const QHeaderView* columns = horizontalHeader();
  const QHeaderView* rows = verticalHeader();
  if (!columns->isHidden() && columns->geometry().contains(pos)) {
    const int section = columns->logicalIndexAt(columns->mapFrom(this, pos));
    if (section < 0) return false;
    col = model_->GridCol(section);
    row = 0;
    return true;
  }
  if (!rows->isHidden() && rows->geometry().contains(pos)) {
    const int section = rows->logicalIndexAt(rows->mapFrom(this, pos));
    if (section < 0) return false;
    col = 0;
    row = model_->GridRow(section);
    return true;
  }
  const QModelIndex index = indexAt(viewport()->mapFrom(this, pos));
  if (!index.isValid()) return false;
  col = model_->GridCol(index.column());
  row = model_->GridRow(index.row());
  return true;
}

// A header cell gives an invalid index, for which visualRect returns an empty rectangle.
QRect TStringGridView::CellRect(int col, int row) const { return visualRect(model_->IndexOf(col, row)); }

int TStringGridView::TopRow() const {
  // rowAt(0) is the first model row at the viewport's top. When no row is there, the first data
  // row's grid index is returned.
  const int modelRow = rowAt(0);
  return modelRow >= 0 ? model_->GridRow(modelRow) : model_->HeaderRows();
}

void TStringGridView::SetTopRow(int row) {
  const int modelRow = model_->ModelRow(row);
  // scrollTo needs a valid index, so it borrows the current column, or column 0 when there is
  // none. A header row or a row out of range is ignored.
  if (modelRow < 0 || model_->columnCount() == 0) return;
  const int modelCol = std::max(0, currentIndex().column());
  scrollTo(model_->index(modelRow, modelCol), QAbstractItemView::PositionAtTop);
}

int TStringGridView::VisibleRowCount() const {
  // Only the default height is used, so rows of custom height are not counted.
  return viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize());
}

void TStringGridView::keyPressEvent(QKeyEvent* event) {
  // The event is ignored first, so a keyPressed listener must accept it to stop the default key
  // handling.
  event->ignore();
  emit keyPressed(event);
  if (event->isAccepted()) return;
  QTableView::keyPressEvent(event);
}

void TStringGridView::updateGeometries() {
  QTableView::updateGeometries();
  // Qt calls updateGeometries after header or scroll bar layout changes, so the client width
  // follows them.
  updateClientWidth();
}

void TStringGridView::updateClientWidth() {
  // The width the grid's columns share: the viewport and the row-marker header. Only a view
  // on screen knows it.
  if (!grid_ || !isVisible()) return;
  const QHeaderView* rows = verticalHeader();
  // Example: a 700-pixel viewport with a 40-pixel marker header gives 740.
  grid_->SetClientWidth(viewport()->width() + (rows->isHidden() ? 0 : rows->width()));
}

void TStringGridView::onModelReset() {
  // A model reset returns the header sections to defaults, so the grid's widths and heights are
  // applied again before the current cell and selection.
  syncGeometry();
  applyCurrent();
}

void TStringGridView::onGridGeometryChanged() {
  // syncing_ is set while the view itself writes to the grid, so the geometryChanged that write
  // causes is not synced back.
  if (syncing_) return;
  syncGeometry();
}

void TStringGridView::onGridCurrentChanged() {
  // syncing_ is set by pushCurrentToGrid, so the grid's echo of the view's own change is ignored.
  if (syncing_) return;
  applyCurrent();
}

void TStringGridView::syncGeometry() {
  if (!grid_) return;
  // The guard restores the previous value on every return. The section resizes below fire
  // sectionResized, which onColumnResized ignores while it is set.
  const QScopedValueRollback<bool> guard(syncing_, true);
  QHeaderView* columns = horizontalHeader();
  QHeaderView* rows = verticalHeader();

  QFont gridFont = font();
  // Only a non-empty name and a positive size override the view's font. setFont is called only on
  // a difference, because it relays out the view.
  if (!grid_->FontName().isEmpty()) gridFont.setFamily(grid_->FontName());
  if (grid_->FontSize() > 0) gridFont.setPointSize(grid_->FontSize());
  if (gridFont != font()) setFont(gridFont);
  // Grid lines are shown or hidden by the width's sign; their thickness is not applied.
  if (showGrid() != (grid_->GridLineWidth() > 0)) setShowGrid(grid_->GridLineWidth() > 0);

  // The header row and the row-marker column.
  const bool headerRow = model_->HeaderRows() > 0 && grid_->RowHeight(0) > 0;
  // A header height of 0 or -1 hides the header row. Otherwise its fixed height follows grid row
  // 0.
  columns->setHidden(!headerRow);
  if (headerRow && columns->height() != grid_->RowHeight(0)) columns->setFixedHeight(grid_->RowHeight(0));
  const bool markerCol = model_->HeaderCols() > 0 && grid_->ColWidth(0) > 0;
  rows->setHidden(!markerCol);
  if (markerCol && rows->width() != grid_->ColWidth(0)) rows->setFixedWidth(grid_->ColWidth(0));

  // Columns: few, so every one is compared.
  const int defaultWidth = std::max(1, grid_->DefaultColWidth());
  if (columns->defaultSectionSize() != defaultWidth) columns->setDefaultSectionSize(defaultWidth);
  for (int section = 0; section < model_->columnCount(); ++section) {
    const int width = grid_->ColWidth(model_->GridCol(section));
    // A width of 0 or -1 hides the section; any other width shows it at that size.
    if (width <= 0) {
      if (!columns->isSectionHidden(section)) columns->hideSection(section);
      continue;
    }
    if (columns->isSectionHidden(section)) columns->showSection(section);
    if (columns->sectionSize(section) != width) columns->resizeSection(section, width);
  }

  syncRowHeights();
  updateClientWidth();
}

void TStringGridView::syncRowHeights() {
  QHeaderView* rows = verticalHeader();
  // This is called only from syncGeometry, so grid_ is set and syncing_ is on.
  const int defaultHeight = std::max(1, grid_->DefaultRowHeight());
  if (rows->defaultSectionSize() != defaultHeight) rows->setDefaultSectionSize(defaultHeight);

  // Rows of another height than the grid's default: usually none, so a reading of the grid's
  // heights is all a load costs. The row header keeps its sizes by index across resets, so
  // the rows changed last time are put back first when they no longer differ.
  const int rowCount = model_->rowCount();
  std::vector<int> custom;
  const std::vector<int>& heights = grid_->RowHeights();
  // heights is indexed by grid row, so the header row is skipped. Section s reads grid row s +
  // HeaderRows().
  const int* height = heights.data() + model_->HeaderRows();
  const int gridDefault = grid_->DefaultRowHeight();
  // The scan is limited by both the model's rows and the heights vector. Example: 1000 grid rows
  // with a header gives min(999, 999).
  const int scanned = std::min(rowCount, static_cast<int>(heights.size()) - model_->HeaderRows());
  for (int section = 0; section < scanned; ++section)
    if (height[section] != gridDefault) custom.push_back(section);
  if (custom.empty() && customRows_.empty()) return;

  // With updates off the header skips its per-change position work (which would make
  // hiding many rows quadratic); the view is repainted once at the end.
  rows->setUpdatesEnabled(false);
  auto next = custom.cbegin();
  // Both lists are ascending, so one merge walk finds the sections that were custom before but no
  // longer are, and returns them to the default. Example: old {3,7} and new {7} resets 3; 7 is
  // handled below.
  for (const int section : customRows_) {
    while (next != custom.cend() && *next < section) ++next;
    // Sections past the current row count are skipped, since the model may have shrunk.
    if (section >= rowCount || (next != custom.cend() && *next == section)) continue;
    if (rows->isSectionHidden(section)) rows->showSection(section);
    if (rows->sectionSize(section) != defaultHeight) rows->resizeSection(section, defaultHeight);
  }
  for (const int section : custom) {
    const int height = grid_->RowHeight(model_->GridRow(section));
    // A height of 0 or -1 hides the row's section.
    if (height <= 0) {
      if (!rows->isSectionHidden(section)) rows->hideSection(section);
      continue;
    }
    if (rows->isSectionHidden(section)) rows->showSection(section);
    if (rows->sectionSize(section) != height) rows->resizeSection(section, height);
  }
  rows->setUpdatesEnabled(true);
  // The custom sections are kept for the next call, which resets them if they become default.
  customRows_.swap(custom);
  viewport()->update();
}

void TStringGridView::onColumnResized(int section, int /*oldSize*/, int newSize) {
  // Resizes during a sync, collapses to 0 and hidden sections are not written back. The user's
  // drags are written back, since their widths are positive.
  if (syncing_ || !grid_ || newSize <= 0 || horizontalHeader()->isSectionHidden(section)) return;
  const int col = model_->GridCol(section);
  // When the width already matches, no geometryChanged is sent.
  if (grid_->ColWidth(col) == newSize) return;
  const QScopedValueRollback<bool> guard(syncing_, true);
  grid_->SetColWidth(col, newSize);
}

void TStringGridView::applyCurrent() {
  if (!grid_) return;
  // syncing_ stops the selection-model signals below from calling pushCurrentToGrid back into the
  // grid.
  const QScopedValueRollback<bool> guard(syncing_, true);
  QItemSelectionModel* selection = selectionModel();
  const QModelIndex current = model_->IndexOf(grid_->Col(), grid_->CurrentRow());
  // NoUpdate moves the current index without touching the selection. A current header cell gives
  // an invalid index, which clears the current index.
  selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);

  // The grid's selection rectangle, limited to the cells the model holds.
  const TGridRect rect = grid_->Selection();
  // Grid coordinates are shifted into model coordinates and clipped. Example: rect {1,1,3,5} with
  // header row and column 1 gives model rows 0..4 and columns 0..2, limited to the counts.
  const int top = std::max(rect.Top - model_->HeaderRows(), 0);
  const int bottom = std::min(rect.Bottom - model_->HeaderRows(), model_->rowCount() - 1);
  const int left = std::max(rect.Left - model_->HeaderCols(), 0);
  const int right = std::min(rect.Right - model_->HeaderCols(), model_->columnCount() - 1);
  QItemSelection cells;
  // When the current cell is a header or the clipped rectangle is empty, the selection stays
  // empty, and ClearAndSelect then clears it.
  if (current.isValid() && top <= bottom && left <= right)
    cells.select(model_->index(top, left), model_->index(bottom, right));
  QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
  // In row-select mode the Rows flag widens the range to whole rows.
  if (RowSelect()) command |= QItemSelectionModel::Rows;
  selection->select(cells, command);
}

void TStringGridView::pushCurrentToGrid() {
  if (syncing_ || !grid_) return;
  const QModelIndex current = selectionModel()->currentIndex();
  if (!current.isValid()) return;
  const int col = model_->GridCol(current.column());
  const int row = model_->GridRow(current.row());

  // The bounding rectangle of the selection; the current cell alone when it lies outside it
  // (the current cell moves before the selection follows it).
  TGridRect rect{col, row, col, row};
  // The ranges may be several pieces, for example whole rows in row-select mode, so their bounding
  // box is taken.
  const QItemSelection ranges = selectionModel()->selection();
  if (!ranges.isEmpty()) {
    int left = ranges.first().left(), right = ranges.first().right();
    int top = ranges.first().top(), bottom = ranges.first().bottom();
    for (const QItemSelectionRange& range : ranges) {
      left = std::min(left, range.left());
      right = std::max(right, range.right());
      top = std::min(top, range.top());
      bottom = std::max(bottom, range.bottom());
    }
    // The top-left corner is pushed past the fixed rows and columns. Example: FixedRows 1 with a
    // header row turns model top 0 into grid row 1.
    const TGridRect selected{std::max(model_->GridCol(left), grid_->FixedCols()),
                             std::max(model_->GridRow(top), grid_->FixedRows()), model_->GridCol(right),
                             model_->GridRow(bottom)};
    if (col >= selected.Left && col <= selected.Right && row >= selected.Top && row <= selected.Bottom) rect = selected;
  }
  // An unchanged state is not written, so the grid sends no currentChanged round trip.
  if (grid_->Col() == col && grid_->CurrentRow() == row && grid_->Selection() == rect) return;
  const QScopedValueRollback<bool> guard(syncing_, true);
  // The guard makes onGridCurrentChanged ignore the currentChanged signal this write causes.
  grid_->SetCurrent(col, row, rect);
}
