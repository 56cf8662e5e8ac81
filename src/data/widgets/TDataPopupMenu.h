// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one context menu of every data grid: the editing commands, the column chooser, the
// conditional formatting, the aggregate functions of the current column and, when the grid
// has a foreign-key list, the keys that lead from or to the current column.
#include "catalog/selection/SchemaMenus.h"
#include "data/TData.h"

#include <functional>

#include <QList>
#include <QMenu>
#include <QPointer>

class TDataPopupMenu : public QMenu {
  Q_OBJECT
public:
  explicit TDataPopupMenu(QWidget* parent = nullptr);

  // Builds the items (again, when called twice).
  void InitPopupMenu();
  // What the menu shows for the controller's current cell: enabled and visible items, the
  // aggregate captions and the foreign-key items. The menu's commands then act on it.
  void Prepare(TData& data);
  // Prepare, then show the menu at the screen position (returns at once).
  void PopupFor(TData& data, const QPoint& globalPos);
  TData* Current() const { return current_; }

  // The aggregate functions and their descriptions, in menu order.
  struct TAggregate {
    const char* function;
    const char* description;
  };
  static const QList<TAggregate>& Aggregates();

  QAction* MenuItemEdit = nullptr;
  QAction* MenuItemNull = nullptr;
  QAction* MenuItemCopy = nullptr;
  QAction* MenuItemWww = nullptr;
  QAction* MenuItemGoTo = nullptr;
  QAction* MenuItemDelete = nullptr;
  QAction* MenuItemDeleteRows = nullptr;
  QAction* MenuItemInsert = nullptr;
  QAction* MenuItemInsertAsCopy = nullptr;
  QAction* MenuItemColumns = nullptr;
  QAction* MenuItemFormat = nullptr;
  QMenu* MenuItemAggregate = nullptr;
  QAction* MenuItemAggregateFnc = nullptr;  // the last aggregate item made
  QList<QAction*> MenuItemFkList;           // the foreign-key items of the current popup
  QMenu* MenuItemExport = nullptr;          // "Export data as"

  // The command of the "Export data as" items; the submenu shows only while one is set and
  // the grid's object is a table. An empty function removes it.
  using TExportHook = std::function<void(TData& data, TSchemaItem item)>;
  void SetExportHook(TExportHook hook) { exportHook_ = std::move(hook); }

  // Runs the aggregate (its function text with "?" standing for the column) over the
  // controller's statement for the current column and shows the statement and the value.
  static void RunAggregate(TData& data, const QString& function);
  // Opens the column chooser for the controller; true when a choice was applied.
  static bool ChooseColumns(TData& data);
  // Opens the conditional formatting of the controller's table; true when saved.
  static bool EditFormats(TData& data);

protected:
  void paintEvent(QPaintEvent* event) override;

signals:
  // The columns shown or the formatting rules of the controller changed (the view repaints).
  void viewChanged(TData* data);

private:
  void addFkItem(const QString& caption, bool favorite);

  // Shows the export items that the grid's table allows.
  void PrepareExport(TData& data);

  QPointer<TData> current_;
  TExportHook exportHook_;
};

// The shared menu (built on first use).
TDataPopupMenu& DataPopupMenu();
// The background of items of highlighted tables.
inline const QColor CL_FAVORITES{255, 217, 102};
