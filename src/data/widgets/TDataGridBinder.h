// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binds a data controller (TData) to the grid view that shows it: owner drawing of data,
// header and row-marker cells, the next page loaded when the auto-load row is drawn, the
// key map and the context menu of the editing commands, header clicks that order the rows,
// the top-left cell that opens the column chooser, hints, and the status-line text on clicks.
// Optional widgets around the grid (status bar, undo button, foreign-key list, filter
// history, row and name labels) follow the controller's values.
#include "data/DataCellStyle.h"
#include "foundation/grid/TStringGrid.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPainter;
class QRect;
class QStatusBar;
class TData;
class TStringGridView;
struct TCellDrawState;

class TDataGridBinder : public QObject {
  Q_OBJECT
public:
  // Binds the controller to the view (the view shows the controller's grid). Both must
  // outlive the binder, which is a child of the view.
  TDataGridBinder(TData& data, TStringGridView& view);
  ~TDataGridBinder() override;
  TDataGridBinder(const TDataGridBinder&) = delete;
  TDataGridBinder& operator=(const TDataGridBinder&) = delete;

  TData& Data() const { return data_; }
  TStringGridView& View() const { return view_; }
  // The binder of a view, or nullptr.
  static TDataGridBinder* ForView(const TStringGridView* view);

  // --- Widgets around the grid (each optional) ---
  // The status-line text goes to the callback (panel 2 of the main window's status bar).
  void SetStatusSink(const std::function<void(const QString&)>& sink);
  void SetStatusBar(QStatusBar* bar);  // shows the text as the bar's message
  void SetUndoButton(QAbstractButton* button);
  // The main window's list of foreign keys: the context menu's key items select the entry of
  // the chosen constraint and run the list's handler (its `activated` signal).
  void SetFkComboBox(QComboBox* combo);
  void SetHistoryComboBox(QComboBox* combo);
  void SetRowsLabel(QLabel* label);
  void SetNameLabel(QLabel* label);

  // --- What the handlers do, callable directly ---
  // The hint of a cell: its text, "NULL" for NULL.
  QString HintAt(int col, int row) const;
  // The key map; true when the key was taken.
  bool HandleKey(QKeyEvent* event);
  // A click on a header cell: orders by the column (ascending, then descending).
  void HeaderClick(int col);
  // A click on the top-left cell: the column chooser.
  void CornerClick();
  // Moves the current cell to the nearest visible column when it stands in a hidden one.
  void KeepCurrentVisible();
  // Draws one cell (the view's draw hook).
  bool DrawCell(QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state);

  static constexpr int hintMilliseconds = 10000;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TColumnLook {
    QString name;
    bool numeric = false;
    bool date = false;
    bool fkDisplayFields = false;
    bool primary = false;
    bool references = false;
    bool referenced = false;
  };
  void reloadLooks();  // the per-column facts the drawing uses, read once per load
  const TColumnLook* look(int col) const;
  void drawHeader(QPainter& painter, const QRect& rect, int col);
  bool drawMarker(QPainter& painter, const QRect& rect, int row);
  void drawData(QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state);
  void scheduleNextPage(int row);
  void selectCellAt(const QPoint& viewportPos);
  void updateStatus();
  void popupMenu(const QPoint& viewportPos);
  void moveToColumn(int col);
  void run(const std::function<void()>& action);  // shows a failure instead of passing it on
  void detach();  // the controller is gone: the view no longer calls in

  TData& data_;
  TStringGridView& view_;
  QPointer<QWidget> viewport_;
  QPointer<TStringGrid> grid_;  // the controller's grid, which may outlive the controller
  QPointer<QWidget> corner_;  // the top-left cell (a button; kept as a widget, as it is while being destroyed)
  QPointer<QComboBox> fkCombo_;
  std::vector<TColumnLook> looks_;
  bool pageScheduled_ = false;
  int failedPageRow_ = -1;  // a page that failed to load is not asked for again until the next load
  bool dataAlive_ = true;
  bool fkNavigateSet_ = false;
};
