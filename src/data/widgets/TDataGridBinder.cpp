// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/TDataGridBinder.h"

#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "catalog/TTable.h"
#include "data/DataCommands.h"
#include "data/DataRowState.h"
#include "data/TData.h"
#include "data/ColorText.h"
#include "data/widgets/TDataPopupMenu.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlMarkers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolTip>
#include <exception>

namespace {
constexpr int kHintMaxChars = 4000;  // a hint shows at most this much of a long value
}  // namespace

// The binder is a QObject child of the view, so it dies with the view, and ForView finds it as a
// direct child.
TDataGridBinder::TDataGridBinder(TData& data, TStringGridView& view) : QObject(&view), data_(data), view_(view) {
  setObjectName(QStringLiteral("dataGridBinder"));
  view_.SetDrawCellHook([this](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    return DrawCell(painter, rect, col, row, state);
  });
  view_.setContextMenuPolicy(Qt::CustomContextMenu);
  // The viewport pointer is kept so eventFilter can recognise it without asking the view.
  viewport_ = view_.viewport();
  viewport_->installEventFilter(this);
  viewport_->setMouseTracking(true);

  // The top-left cell opens the column chooser instead of selecting everything.
  view_.setCornerButtonEnabled(true);
  // The corner button is taken as the view's first direct child button.
  if (auto* corner = view_.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    corner_ = corner;
    // All connections from the button's clicked signal to the view are dropped, so the view's own
    // reaction to a corner click no longer runs.
    disconnect(corner, &QAbstractButton::clicked, &view_, nullptr);
    connect(corner, &QAbstractButton::clicked, this, &TDataGridBinder::CornerClick);
    // The filter is what paints the corner while a column set is applied.
    corner->installEventFilter(this);
    corner->setObjectName(QStringLiteral("dataGridColumns"));
    corner->setAccessibleName(QStringLiteral("Columns"));
  }

  connect(&view_, &TStringGridView::keyPressed, this, [this](QKeyEvent* event) {
    // Only keys that HandleKey handles are accepted.
    if (HandleKey(event)) event->accept();
  });
  connect(&view_, &TStringGridView::headerClicked, this, &TDataGridBinder::HeaderClick);
  connect(&view_, &TStringGridView::cellClicked, this, [this] { updateStatus(); });
  connect(&view_, &TStringGridView::cellDoubleClicked, this, [this](int col, int row) {
    // A header click sets FDoubleClickAllowed to false. That swallows one double-click and allows
    // the next, as does any left press in the viewport.
    if (!data_.FDoubleClickAllowed) {
      data_.FDoubleClickAllowed = true;
      return;
    }
    if (col >= 1 && row >= 1) RunDataCommand(data_, TDataCommand::Edit);
  });
  connect(&view_, &QWidget::customContextMenuRequested, this, &TDataGridBinder::popupMenu);
  grid_ = data_.dataGrid;
  if (data_.dataGrid != nullptr) {
    connect(data_.dataGrid, &TStringGrid::currentChanged, this, &TDataGridBinder::KeepCurrentVisible, Qt::QueuedConnection);
    // The colours of the selection's top row and of the cells that hold the current value
    // follow the current cell: the whole visible part is drawn again.
    connect(data_.dataGrid, &TStringGrid::currentChanged, this, [this](int col, int row) {
      // The old position is saved only on a real move, so gridRowOld and gridColOld keep the last
      // different cell.
      if (row != data_.gridRow || col != data_.gridCol) {
        data_.gridRowOld = data_.gridRow;
        data_.gridColOld = data_.gridCol;
        data_.gridRow = row;
        data_.gridCol = col;
      }
      view_.viewport()->update();
    });
  }
  connect(&data_, &TData::loaded, this, &TDataGridBinder::reloadLooks);
  connect(&data_, &TData::objNameChanged, this, &TDataGridBinder::reloadLooks);
  connect(&data_, &TData::gridVisibleChanged, &view_, &QWidget::setVisible);
  connect(&DataPopupMenu(), &TDataPopupMenu::viewChanged, this, [this](TData* changed) {
    if (changed != &data_) return;
    view_.viewport()->update();
    if (corner_) corner_->update();
  });
  // When the controller goes, detach unhooks the binder so nothing reaches data_ afterwards.
  connect(&data_, &QObject::destroyed, this, &TDataGridBinder::detach);
  reloadLooks();
}

TDataGridBinder::~TDataGridBinder() {
  // fkNavigate is cleared only when this binder set it and the controller still exists. Otherwise
  // the controller could call a lambda holding a dead `this`.
  if (dataAlive_ && fkNavigateSet_) data_.fkNavigate = nullptr;
}

void TDataGridBinder::detach() {
  dataAlive_ = false;
  view_.SetDrawCellHook({});
  if (viewport_) viewport_->removeEventFilter(this);
  if (corner_) corner_->removeEventFilter(this);
  disconnect(&view_, nullptr, this, nullptr);
  if (grid_) disconnect(grid_.data(), nullptr, this, nullptr);
  if (corner_) disconnect(corner_.data(), nullptr, this, nullptr);
  disconnect(&DataPopupMenu(), nullptr, this, nullptr);
  // deleteLater, because detach runs from the controller's destroyed signal.
  deleteLater();
}

TDataGridBinder* TDataGridBinder::ForView(const TStringGridView* view) {
  return view != nullptr ? view->findChild<TDataGridBinder*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// --- Widgets around the grid ---

void TDataGridBinder::SetStatusSink(const std::function<void(const QString&)>& sink) {
  // Each call adds one more connection, and earlier sinks keep receiving.
  connect(&data_, &TData::statusTextChanged, this, [sink](const QString& text) {
    if (sink) sink(text);
  });
}

void TDataGridBinder::SetStatusBar(QStatusBar* bar) {
  if (bar == nullptr) return;
  // Through the QPointer, messages after the bar is deleted are dropped.
  QPointer<QStatusBar> guarded(bar);
  SetStatusSink([guarded](const QString& text) {
    if (guarded) guarded->showMessage(text);
  });
}

void TDataGridBinder::SetUndoButton(QAbstractButton* button) {
  if (button == nullptr) return;
  // The button starts in the current state, then follows the signal. The button as context ends
  // the connection when the button goes.
  button->setVisible(data_.UndoVisible());
  connect(&data_, &TData::undoVisibleChanged, button, &QWidget::setVisible);
}

void TDataGridBinder::SetFkComboBox(QComboBox* combo) {
  fkCombo_ = combo;
  fkNavigateSet_ = combo != nullptr;
  if (combo == nullptr) {
    data_.fkNavigate = nullptr;
    return;
  }
  // This finds the item whose text ends in " (constraint)", taken between the last " (" and the
  // last ")". It selects that item and emits activated, so the combo's handlers run as on a user
  // choice. Items without brackets are skipped.
  data_.fkNavigate = [this](const QString& constraint) {
    if (!fkCombo_) return;
    for (int i = 0; i < fkCombo_->count(); ++i) {
      const QString text = fkCombo_->itemText(i);
      const qsizetype open = text.lastIndexOf(QStringLiteral(" ("));
      const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
      // For "x (ab)", open is 1 and close is 5, and mid(3, 2) gives "ab".
      if (open < 0 || close < open || text.mid(open + 2, close - open - 2) != constraint) continue;
      fkCombo_->setCurrentIndex(i);
      emit fkCombo_->activated(i);
      return;
    }
  };
}

void TDataGridBinder::SetHistoryComboBox(QComboBox* combo) {
  if (combo == nullptr) return;
  const auto fill = [combo](const QStringList& items, int index) {
    // The blocker keeps the refill from emitting the combo's index signals.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(index);
  };
  fill(data_.SqlHistory(), data_.SqlHistoryIndex());
  connect(&data_, &TData::sqlHistoryChanged, combo, fill);
}

void TDataGridBinder::SetRowsLabel(QLabel* label) {
  if (label == nullptr) return;
  label->setText(data_.RowsText());
  connect(&data_, &TData::rowsTextChanged, label, &QLabel::setText);
}

void TDataGridBinder::SetNameLabel(QLabel* label) {
  if (label == nullptr) return;
  const auto show = [label](const QString& name, const QString& hint) {
    label->setText(name);
    label->setToolTip(hint);
  };
  show(data_.ObjName(), data_.ObjHint());
  connect(&data_, &TData::objNameChanged, label, show);
}

// --- Handlers ---

void TDataGridBinder::run(const std::function<void()>& action) {
  // SQL errors show their Message, and other std::exception errors show what(). Anything else
  // propagates.
  try {
    action();
  } catch (const ESqlError& error) {
    DlgChyba(error.Message());
  } catch (const std::exception& error) {
    DlgChyba(QString::fromStdString(error.what()));
  }
}

QString TDataGridBinder::HintAt(int col, int row) const {
  const TStringGrid& grid = *data_.dataGrid;
  const std::string_view utf8 = grid.CellUtf8(col, row);
  // The NULL marker is shown as the word NULL.
  if (utf8 == nullVUtf8) return QStringLiteral("NULL");
  // Only values over 16000 bytes are cut, to their first kHintMaxChars characters plus an
  // ellipsis. Anything shorter shows in full.
  if (utf8.size() > static_cast<size_t>(kHintMaxChars) * 4) return CellDisplayPrefix(utf8, kHintMaxChars) + QStringLiteral("…");
  return grid.Cell(col, row);
}

void TDataGridBinder::updateStatus() { data_.UpdateStatus(); }

void TDataGridBinder::moveToColumn(int col) {
  TStringGrid& grid = *data_.dataGrid;
  // An out-of-range column, or the current one, changes nothing. The row always stays.
  if (col < 1 || col >= grid.ColCount() || col == grid.Col()) return;
  grid.SetCurrent(col, grid.CurrentRow());
}

void TDataGridBinder::KeepCurrentVisible() {
  if (!dataAlive_) return;  // a queued call may arrive after the controller went away
  TStringGrid& grid = *data_.dataGrid;
  const int col = grid.Col();
  // A hidden current column moves to the nearest visible one on the right, or else on the left.
  // With none visible the cursor stays.
  if (col < 1 || col >= grid.ColCount() || grid.ColVisible(col)) return;
  for (int c = col + 1; c < grid.ColCount(); ++c)
    if (grid.ColVisible(c)) {
      moveToColumn(c);
      return;
    }
  for (int c = col - 1; c >= 1; --c)
    if (grid.ColVisible(c)) {
      moveToColumn(c);
      return;
    }
}

bool TDataGridBinder::HandleKey(QKeyEvent* event) {
  TStringGrid& grid = *data_.dataGrid;
  // The keypad flag is left out of mods, so keypad keys match the same modifier tests as the main
  // keys.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
  const bool none = mods == Qt::NoModifier;
  const bool ctrl = mods == Qt::ControlModifier;
  const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
  // Commands go through run, so errors become dialogs. The key counts as handled even when the
  // command fails.
  const auto command = [this](TDataCommand cmd) {
    run([this, cmd] { RunDataCommand(data_, cmd); });
    return true;
  };
  switch (event->key()) {
    case Qt::Key_End:
      // End, Right and Left skip hidden columns and keep the row. They consume the key even when
      // no visible column is left, so the view never walks into hidden columns.
      if (!none) return false;
      for (int c = grid.ColCount() - 1; c >= 1; --c)
        if (grid.ColVisible(c)) {
          moveToColumn(c);
          break;
        }
      return true;
    case Qt::Key_Right:
      if (!none) return false;
      for (int c = grid.Col() + 1; c < grid.ColCount(); ++c)
        if (grid.ColVisible(c)) {
          moveToColumn(c);
          break;
        }
      return true;
    case Qt::Key_Left:
      if (!none) return false;
      for (int c = grid.Col() - 1; c >= 1; --c)
        if (grid.ColVisible(c)) {
          moveToColumn(c);
          break;
        }
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
      // With the wrong modifiers, && leaves the command unrun and returns false, which leaves the
      // key to the view.
      return none && command(TDataCommand::Edit);
    case Qt::Key_F8:
      return none && command(TDataCommand::SetNull);
    case Qt::Key_N:
      return ctrlShift && command(TDataCommand::SetNull);
    case Qt::Key_Delete:
      // Ctrl+Delete removes the selected rows when existsSelect finds a selection, or else the
      // current row.
      return ctrl && command(existsSelect(data_) ? TDataCommand::DeleteRows : TDataCommand::DeleteRow);
    case Qt::Key_C:
      return ctrl && command(TDataCommand::Copy);
    case Qt::Key_G:
      return ctrl && command(TDataCommand::GoToColumn);
    case Qt::Key_A:
      return ctrl && command(TDataCommand::SelectAll);
    case Qt::Key_V:
      return ctrl && command(TDataCommand::Paste);
    case Qt::Key_Insert:
      if (ctrl) return command(TDataCommand::Insert);
      return ctrlShift && command(TDataCommand::InsertAsCopy);
    case Qt::Key_0:
      // Only the keypad 0 acts as Insert here: Ctrl inserts and Ctrl+Shift inserts a copy.
      if (!keypad) return false;
      if (ctrl) return command(TDataCommand::Insert);
      return ctrlShift && command(TDataCommand::InsertAsCopy);
    case Qt::Key_F3:
      return none && command(TDataCommand::OpenWww);
    case Qt::Key_F4:
      return none && command(TDataCommand::Fill);
    case Qt::Key_F5:
      if (!none) return false;  // Ctrl+F5 belongs to the main window
      run([this] { data_.Refresh(); });
      return true;
    default:
      return false;
  }
}

void TDataGridBinder::HeaderClick(int col) {
  data_.FDoubleClickAllowed = false;
  if (col < 1) return;
  run([this, col] { data_.OrderByHeader(col); });
  view_.horizontalHeader()->viewport()->update();
}

void TDataGridBinder::CornerClick() {
  run([this] { TDataPopupMenu::ChooseColumns(data_); });
  view_.viewport()->update();
  if (corner_) corner_->update();
}

void TDataGridBinder::selectCellAt(const QPoint& viewportPos) {
  const QModelIndex index = view_.indexAt(viewportPos);
  if (!index.isValid()) return;
  int col = 0;
  int row = 0;
  // CellAt takes view coordinates, so the viewport position is mapped first. The header and the
  // row-number column do not count.
  if (!view_.CellAt(view_.viewport()->mapTo(&view_, viewportPos), col, row) || col < 1 || row < 1) return;
  TStringGrid& grid = *data_.dataGrid;
  if (!grid.ColVisible(col)) return;
  const TGridRect sel = grid.Selection();
  const bool inside = col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom;
  // A click inside a selection of several cells keeps it; a click elsewhere, or in a one-cell
  // selection, moves the current cell. For selection columns 2–4 and rows 1–5, a click at (3, 2)
  // keeps it and a click at (6, 2) moves.
  if (!inside || (sel.Left == sel.Right && sel.Top == sel.Bottom)) grid.SetCurrent(col, row);
}

void TDataGridBinder::popupMenu(const QPoint& viewportPos) {
  DataPopupMenu().PopupFor(data_, view_.viewport()->mapToGlobal(viewportPos));
}

bool TDataGridBinder::eventFilter(QObject* watched, QEvent* event) {
  // While a column set is applied, the corner is filled with kColumnSetCornerColor, and returning
  // true skips the button's own painting.
  if (corner_ && watched == corner_.data() && event->type() == QEvent::Paint && data_.ColumnSetApplied()) {
    QPainter painter(corner_);
    painter.fillRect(corner_->rect(), kColumnSetCornerColor);
    return true;
  }
  // Compared with the pointer kept at binding: while the view is being destroyed, its
  // viewport still gets hide and focus events, and the view may no longer be asked.
  if (watched != viewport_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        // Selects the cell under the mouse (a selection the click falls into stays) and
        // keeps the view from moving the selection itself.
        selectCellAt(mouse->position().toPoint());
        // Returning true keeps the press from the view, so the context menu works on the cell
        // chosen above.
        return true;
      }
      if (mouse->button() == Qt::LeftButton) data_.FDoubleClickAllowed = true;
      break;
    }
    case QEvent::MouseButtonRelease:
      // The status is taken after release, so it covers a selection made by dragging.
      updateStatus();
      break;
    case QEvent::ToolTip: {
      const auto* help = static_cast<QHelpEvent*>(event);
      const QModelIndex index = view_.indexAt(help->pos());
      int col = 0;
      int row = 0;
      // Outside a cell any hint is hidden and the event is consumed.
      if (!index.isValid() || !view_.CellAt(view_.viewport()->mapTo(&view_, help->pos()), col, row)) {
        QToolTip::hideText();
        return true;
      }
      // The cell's rectangle keeps the hint up only while the mouse stays over that cell, for at
      // most hintMilliseconds.
      QToolTip::showText(help->globalPos(), HintAt(col, row), view_.viewport(), view_.visualRect(index), hintMilliseconds);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
