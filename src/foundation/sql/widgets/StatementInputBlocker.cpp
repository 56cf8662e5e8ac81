// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/widgets/StatementInputBlocker.h"

#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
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

// Typing kept by the blockers of the statements (and breaths) of one command, handed on
// once the command is over. Window's thread only.
struct TTypingQueue {
  std::vector<TStatementInputBlocker::TKept> keys;
  QPointer<QWidget> box;  // the text box clicked last: where the typing after it goes
  bool scheduled = false;
};

TTypingQueue& Queue() {
  static TTypingQueue queue;
  return queue;
}

// While kept typing waits, input the user gives outside a statement hands it on first: the
// keys go in the order they were typed.
class TTypingHolder : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Made on first use, owned by the application.
TTypingHolder* Holder() {
  static QPointer<TTypingHolder> holder;
  if (holder == nullptr) holder = new TTypingHolder(QCoreApplication::instance());
  return holder;
}

// Whether `receiver` can take input with `modal` (or none) shown.
bool Reachable(const QObject* receiver, const QWidget* modal) {
  if (modal == nullptr) return true;
  const auto* widget = qobject_cast<const QWidget*>(receiver);
  return widget != nullptr && (widget == modal || modal->isAncestorOf(widget));
}

// Gives the kept typing to its receivers now, in order.
void DeliverTyping() {
  TTypingQueue& queue = Queue();
  std::vector<TStatementInputBlocker::TKept> keys = std::move(queue.keys);
  QPointer<QWidget> box = queue.box;
  queue = TTypingQueue();
  QCoreApplication::instance()->removeEventFilter(Holder());
  const QWidget* modal = QApplication::activeModalWidget();
  const bool boxTakesFocus =
      box != nullptr && box->isVisible() && box->isEnabled() && Reachable(box, modal) && !EditingACell();
  if (boxTakesFocus) box->setFocus(Qt::MouseFocusReason);
  for (TStatementInputBlocker::TKept& kept : keys)
    if (kept.receiver && (boxTakesFocus || !kept.toClickedBox) && Reachable(kept.receiver, modal))
      QCoreApplication::sendEvent(kept.receiver, kept.event.get());
}

// Once no statement and no command runs.
void HandOnTyping() {
  // Looked at again this much later while a statement or a command runs.
  constexpr int kRetryMs = 10;
  if (StatementRunning() || CommandRunning()) {
    QTimer::singleShot(kRetryMs, QCoreApplication::instance(), &HandOnTyping);
    return;
  }
  if (Queue().scheduled) DeliverTyping();
}

bool TTypingHolder::eventFilter(QObject* watched, QEvent* event) {
  // Input from the user outside every statement: the command is over, and what was kept
  // goes first (a key's shortcut is looked for before the key itself).
  const QEvent::Type type = event->type();
  const bool input = type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::MouseButtonPress;
  if (input && event->spontaneous() && !StatementRunning() && Queue().scheduled) DeliverTyping();
  return QObject::eventFilter(watched, event);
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
  if (keepTyping_ && event->type() == QEvent::MouseButtonPress) {
    clicked_ = true;
    clickedBox_ = TextBoxPressed(watched, *static_cast<QMouseEvent*>(event));
  }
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
      kept_.push_back({receiver, std::unique_ptr<QEvent>(event->clone()), clickedBox_ != nullptr});
  }
  return true;
}

bool TStatementInputBlocker::TypingPending() { return Queue().scheduled; }

void TStatementInputBlocker::KeepTyping() {
  keepTyping_ = true;
  // A click in an earlier statement of the command still says where typing goes.
  clickedBox_ = Queue().box;
}

void TStatementInputBlocker::Replay() {
  TTypingQueue& queue = Queue();
  if (clicked_) queue.box = clickedBox_;  // a click elsewhere ends an earlier one's
  for (TKept& kept : kept_) queue.keys.push_back(std::move(kept));
  kept_.clear();
  clicked_ = false;
  clickedBox_ = nullptr;
  if (queue.scheduled || (queue.keys.empty() && queue.box == nullptr)) return;
  queue.scheduled = true;
  QCoreApplication::instance()->installEventFilter(Holder());
  QTimer::singleShot(0, QCoreApplication::instance(), &HandOnTyping);
}
