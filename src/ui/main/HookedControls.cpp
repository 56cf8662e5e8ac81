// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/HookedControls.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
// The object name marks the hook child, so DropHook can find and replace it.
constexpr const char* kHookName = "kestrelClickHook";

class TClickHook : public QObject {
public:
  TClickHook(QObject* parent, std::function<void()> hook) : QObject(parent), hook_(std::move(hook)) {
    setObjectName(QLatin1String(kHookName));
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Any left-button release on the watched label runs the hook, wherever on the label it
    // happens. For buttons the holder is never installed as a filter, so this path does not run.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) hook_();
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> hook_;
};

// At most one hook child exists, because each setter drops the old one before adding a new one.
// Deleting the holder also cuts the button's clicked connection, whose context it is.
void DropHook(QObject* control) { delete control->findChild<QObject*>(QLatin1String(kHookName), Qt::FindDirectChildrenOnly); }
}  // namespace

void SetButtonHook(QAbstractButton* button, const std::function<void()>& hook) {
  DropHook(button);
  // The button is visible exactly while a non-empty hook is set.
  button->setVisible(static_cast<bool>(hook));
  if (!hook) return;
  auto* holder = new TClickHook(button, hook);
  // The lambda keeps its own copy of the hook. The holder is the connection's context, so DropHook
  // ends the connection too.
  QObject::connect(button, &QAbstractButton::clicked, holder, [hook] { hook(); });
}

void SetLabelClickHook(QLabel* label, const std::function<void()>& hook) {
  DropHook(label);
  // The cursor is reset first, so clearing the hook also drops the hand pointer.
  label->unsetCursor();
  if (!hook) return;
  label->installEventFilter(new TClickHook(label, hook));
  label->setCursor(Qt::PointingHandCursor);
}
