// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/GridSearchKeys.h"

#include "foundation/grid/widgets/TStringGridView.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// Enter and Escape in the search box go back to the grid.
class TBackToGrid : public QObject {
public:
  TBackToGrid(QLineEdit* box, TStringGridView* grid) : QObject(box), grid_(grid) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Both Return and keypad Enter count. Because the filter returns true, the box itself never
      // receives these keys.
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        grid_->setFocus(Qt::OtherFocusReason);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TStringGridView* grid_;
};

bool IsTypedCharacter(const QKeyEvent& event) {
  // Any Ctrl, Alt or Meta makes the key a shortcut. Shift is allowed, so capitals and shifted
  // symbols count as typed.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  // The key must give exactly one printable character. Tab, Backspace and arrow keys give empty or
  // control text and are not taken.
  return text.size() == 1 && text.at(0).isPrint();
}
} // namespace

void InstallBackToGrid(QLineEdit* box, TStringGridView* grid) { box->installEventFilter(new TBackToGrid(box, grid)); }

void InstallGridSearchKeys(TStringGridView* grid, QLineEdit* box) {
  InstallBackToGrid(box, grid);
  QObject::connect(grid, &TStringGridView::keyPressed, box, [grid, box](QKeyEvent* event) {
    // A key that an earlier handler has already accepted, such as Copy, is left alone.
    if (event->isAccepted()) return;
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+F does not match.
    if (event->key() == Qt::Key_F && event->modifiers() == Qt::ControlModifier) {
      box->setFocus(Qt::ShortcutFocusReason);
      event->accept();
      return;
    }
    // An editable grid keeps typed characters for its own cell editing.
    if (!IsTypedCharacter(*event) || grid->Editable()) return;
    // Typing "A" and then "b" in the grid leaves "ab" in the box, appended after any text already
    // there.
    box->setText(box->text() + event->text().toLower());
    box->setFocus(Qt::OtherFocusReason);
    // With the caret at the end, further typing in the box continues the search text.
    box->setCursorPosition(static_cast<int>(box->text().size()));
    event->accept();
  });
}
