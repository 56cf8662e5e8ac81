// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A popup menu of the schema browser's grids, built from the menu's item list: each time it
// opens, "%obj" in the captions is filled in and items, and submenus left without items,
// are shown or hidden by their rules. A chosen item is reported with `chosen`.
#include "catalog/selection/SchemaMenus.h"

#include <QMenu>
#include <functional>
#include <map>

class TStringGridView;

class TSchemaPopup : public QMenu {
  Q_OBJECT
public:
  TSchemaPopup(TSchemaMenu menu, const QString& name, QWidget* parent = nullptr);

  // Fills in the captions and the visibility; `hooked` tells whether an item's outside
  // command is set. False when no item shows (the menu then does not open).
  bool Prepare(const TSchemaMenuContext& context, const QString& objectWord,
               const std::function<bool(TSchemaItem)>& hooked);
  // The action of an item (the first one of that item), or nullptr.
  QAction* Action(TSchemaItem item) const;

  // Opens the menu for a right click in `grid`: the clicked cell becomes current (a data
  // cell beyond the marker column) and `prepare` decides whether the menu opens.
  void AttachTo(TStringGridView* grid, const std::function<bool()>& prepare);

signals:
  void chosen(TSchemaItem item);

private:
  struct TEntry {
    TSchemaItem item;
    QString caption;
    QAction* action;
  };
  std::vector<TEntry> entries_;
  std::map<QString, QMenu*> submenus_;
  std::map<QMenu*, QString> submenuCaptions_;
};
