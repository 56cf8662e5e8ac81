// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TSchemaPopup.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"

TSchemaPopup::TSchemaPopup(TSchemaMenu menu, const QString& name, QWidget* parent) : QMenu(parent) {
  setObjectName(name);
  for (const TSchemaMenuItem& item : SchemaMenuItems(menu)) {
    QMenu* target = this;
    if (!item.submenu.isEmpty()) {
      auto found = submenus_.find(item.submenu);
      if (found == submenus_.end()) {
        // The first item with a given submenu caption creates that submenu; later items with the
        // same caption join it.
        QMenu* sub = addMenu(item.submenu);
        found = submenus_.emplace(item.submenu, sub).first;
        // The reverse map lets Prepare retitle each submenu by its raw caption.
        submenuCaptions_.emplace(sub, item.submenu);
      }
      target = found->second;
    }
    QAction* action = target->addAction(item.caption);
    const TSchemaItem id = item.item;
    // The item is captured by value, so each action reports its own item.
    connect(action, &QAction::triggered, this, [this, id] { emit chosen(id); });
    entries_.push_back({item.item, item.caption, action});
  }
}

bool TSchemaPopup::Prepare(const TSchemaMenuContext& context, const QString& objectWord,
                           const std::function<bool(TSchemaItem)>& hooked) {
  bool any = false;
  for (const TEntry& entry : entries_) {
    // An unset hooked function counts as no outside command for every item.
    const bool shown = SchemaItemShown(entry.item, context, hooked && hooked(entry.item));
    entry.action->setText(SchemaItemCaption(entry.caption, objectWord));
    entry.action->setVisible(shown);
    any = any || shown;
  }
  for (const auto& [sub, caption] : submenuCaptions_) {
    bool subShown = false;
    // Item visibility is set first, in the loop above; a submenu shows only if at least one of its
    // actions is visible.
    for (const QAction* action : sub->actions()) subShown = subShown || action->isVisible();
    sub->setTitle(SchemaItemCaption(caption, objectWord));
    sub->menuAction()->setVisible(subShown);
  }
  return any;
}

QAction* TSchemaPopup::Action(TSchemaItem item) const {
  for (const TEntry& entry : entries_)
    if (entry.item == item) return entry.action;
  return nullptr;
}

void TSchemaPopup::AttachTo(TStringGridView* grid, const std::function<bool()>& prepare) {
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position comes in the viewport's coordinates.
  connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, prepare](const QPoint& pos) {
    int col = 0;
    int row = 0;
    // The request comes in viewport coordinates; CellAt and mapToGlobal both take the grid's own
    // coordinates.
    const QPoint at = grid->viewport()->mapTo(grid, pos);
    // Column 0 (the marker) and row 0 (the header) never become current. A hidden row is skipped
    // too, yet the menu can still open.
    if (grid->CellAt(at, col, row) && col > 0 && row > 0 && grid->Grid()->RowVisible(row)) grid->Grid()->SetCurrent(col, row);
    if (prepare()) popup(grid->mapToGlobal(at));
  });
}
