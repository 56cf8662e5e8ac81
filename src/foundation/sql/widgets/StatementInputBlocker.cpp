// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/widgets/StatementInputBlocker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace {
// The editable text box a press is on: the window's own widget under it when the window
// system hands the press to the window.
QLineEdit* TextBoxPressed(QObject* watched, const QMouseEvent& press) {
  QWidget* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr && watched->isWindowType()) widget = QApplication::widgetAt(press.globalPosition().toPoint());
  auto* box = qobject_cast<QLineEdit*>(widget);
  return box != nullptr && !box->isReadOnly() ? box : nullptr;
}

// A cell editor has the focus: moving it would end the edit.
bool EditingACell() {
  const QWidget* focus = QApplication::focusWidget();
  for (const QWidget* w = focus != nullptr ? focus->parentWidget() : nullptr; w != nullptr; w = w->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(w) != nullptr) return true;
  return false;
}
} // namespace

TStatementInputBlocker::TStatementInputBlocker(std::function<bool(const QObject*)> accepts, std::function<void()> onEscape)
    : accepts_(std::move(accepts)), onEscape_(std::move(onEscape)) {
  QCoreApplication::instance()->installEventFilter(this);
}

TStatementInputBlocker::~TStatementInputBlocker() { QCoreApplication::instance()->removeEventFilter(this); }

bool TStatementInputBlocker::IsUserInput(int eventType) {
  switch (static_cast<QEvent::Type>(eventType)) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

bool TStatementInputBlocker::eventFilter(QObject* watched, QEvent* event) {
  if (!IsUserInput(event->type())) return false;
  // The program may close its own windows; only the user's closing is held back.
  if (event->type() == QEvent::Close && !event->spontaneous()) return false;
  if (accepts_(watched)) return false;
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && onEscape_) onEscape_();
  if (keepTyping_ && event->type() == QEvent::MouseButtonPress)
    clickedBox_ = TextBoxPressed(watched, *static_cast<QMouseEvent*>(event));
  if (keepTyping_ && key) {
    // Only typing is handed on: text and Backspace. A key that does something (Enter, Delete,
    // F5, arrows, anything with Ctrl, Alt or Meta) was pressed for the window as it was then.
    const auto* typed = static_cast<const QKeyEvent*>(event);
    constexpr auto kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool text = !typed->text().isEmpty() && typed->text().at(0).isPrint();
    // Each key goes where it was typed: the box clicked before it, else the focus of then.
    QObject* receiver = watched;
    if (clickedBox_ != nullptr)
      receiver = clickedBox_;
    else if (watched->isWindowType() && QApplication::focusWidget() != nullptr)
      receiver = QApplication::focusWidget();
    if ((text || typed->key() == Qt::Key_Backspace) && (typed->modifiers() & kCommandModifiers) == 0)
      kept_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
  }
  return true;
}

void TStatementInputBlocker::Replay() {
  if (clickedBox_ != nullptr && clickedBox_->isVisible() && clickedBox_->isEnabled() && !EditingACell())
    clickedBox_->setFocus(Qt::MouseFocusReason);
  clickedBox_ = nullptr;
  for (auto& [receiver, event] : kept_)
    if (receiver) QCoreApplication::postEvent(receiver, event.release());
  kept_.clear();
}
