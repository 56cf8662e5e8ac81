// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity log on screen: a grid view of the log with its own drawing of the entry
// column (first line only, coloured by the kind of entry) and the "Copy" popup.
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/log/TLog.h"

#include <QTimer>

class QMenu;
class QPainter;

class TLogView : public TStringGridView {
  Q_OBJECT
public:
  static constexpr int kColumnMargin = 20;
  // New entries are drawn together: at the next turn of the event loop, and while work keeps
  // the loop busy, at most this often.
  static constexpr qint64 kRefreshMs = 50;

  explicit TLogView(TLog& log = Log(), QWidget* parent = nullptr);

  TLog& LogGrid() const { return *log_; }
  // Makes the view fill `panel`, become its child and use `popup` (none: the view's own
  // "Copy" menu). Called once by the main window.
  void AppendToForm(QWidget* panel, QMenu* popup = nullptr);
  // A popup menu with the one item "Copy" (Ctrl+C): column 1 of the current row to the
  // clipboard.
  QMenu* CreateCopyMenu(QWidget* parent);
  QMenu* PopupMenu() const { return popup_; }
  // True while new entries wait for their drawing.
  bool RefreshPending() const { return refresh_.isActive(); }

  // Draws one cell of the entry column: background, then the text's first line 6 pixels
  // right of and 1 pixel below the top left corner, in the colour of its kind.
  static void DrawEntryCell(QPainter& painter, const QRect& rect, const QString& text, const QColor& background);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void onVisibilityChanged(bool visible);
  void onEntryAdded(int row);
  // Scrolls the newest entry into view; `now` paints at once, else at the next paint.
  void Refresh(bool now);

  TLog* log_;
  QTimer refresh_;
  qint64 lastRefreshMs_ = 0;
  QWidget* panel_ = nullptr;
  QMenu* popup_ = nullptr;
};
