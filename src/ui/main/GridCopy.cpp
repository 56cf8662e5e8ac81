// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/GridCopy.h"

#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlMarkers.h"
#include "platform/Platform.h"

#include <QKeyEvent>

void InstallGridCopy(TStringGridView* view) {
  QObject::connect(view, &TStringGridView::keyPressed, view, [view](QKeyEvent* event) {
    // Only the Copy key sequence on a view with a grid is handled. Other keys are left unaccepted
    // for the view's other handlers.
    if (!event->matches(QKeySequence::Copy) || !view->Grid()) return;
    const TStringGrid& grid = *view->Grid();
    const QString text = grid.Cell(grid.Col(), grid.CurrentRow());
    // The NULL marker text is never put on the clipboard; it becomes an empty text.
    Platform().clipboard().setText(text == nullV ? QString() : text);
    // Accepting lets handlers that check isAccepted, such as the search-key handler, skip this
    // key.
    event->accept();
  });
}
