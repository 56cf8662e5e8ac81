// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TwoBlankTab.h"

#include "query/widgets/TsqlMemo2.h"

#include <QKeyEvent>

namespace {
class TTwoBlankTab : public QObject {
public:
  // The editor is the filter's parent, so the filter is deleted together with the editor.
  explicit TTwoBlankTab(TsqlMemo2* editor) : QObject(editor), editor_(editor) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Only a plain Tab in an editable editor is taken. Shift+Tab and Ctrl+Tab keep their focus
      // handling, and a read-only editor keeps the default behaviour.
      if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && !editor_->isReadOnly()) {
        // The selection goes first, so the position read next is where the blanks land.
        editor_->removeSelectedText();
        int line = 0;
        int index = 0;
        editor_->getCursorPosition(&line, &index);
        editor_->insert(QStringLiteral("  "));
        // The caret is placed after the two blanks: at index 4 it ends at 6 on the same line.
        editor_->setCursorPosition(line, index + 2);
        // Swallowing the key stops Tab from moving the focus on.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TsqlMemo2* editor_;
};
} // namespace

void InstallTwoBlankTab(TsqlMemo2* editor) {
  // QsciScintilla takes its keys through its viewport.
  auto* filter = new TTwoBlankTab(editor);
  editor->installEventFilter(filter);
  editor->viewport()->installEventFilter(filter);
}
