// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's keyboard path: Tab leads from the databases search box to the table
// search box, to the tables grid, to the data page's quick search.
#include "ui/main/TMain.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TTablesPage.h"

#include <QKeyEvent>
#include <QLineEdit>

void TMain::InstallTabPath() {
  panel_->SearchBox()->installEventFilter(this);
  tablesPage_->SearchBox()->installEventFilter(this);
  tablesPage_->GridView()->installEventFilter(this);
}

QWidget* TMain::TabFrom(QWidget* from) {
  if (from == panel_->SearchBox()) return tablesPage_->SearchBox();
  if (from == tablesPage_->SearchBox()) {
    // The current row may be hidden by the table search: the first visible row is taken.
    TStringGrid& grid = tablesPage_->Grid();
    if (grid.CurrentRow() >= 1 && !grid.RowVisible(grid.CurrentRow())) {
      for (int r = 1; r < grid.RowCount(); ++r) {
        if (grid.RowVisible(r)) {
          grid.SetCurrent(grid.Col(), r);
          break;
        }
      }
    }
    return tablesPage_->GridView();
  }
  if (from == tablesPage_->GridView()) return dataPage_->edtSearchData();
  return nullptr;
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
      if (QWidget* next = TabFrom(qobject_cast<QWidget*>(watched))) {
        next->setFocus(Qt::TabFocusReason);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
