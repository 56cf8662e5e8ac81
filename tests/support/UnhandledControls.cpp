// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/UnhandledControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {
// QObject::receivers and isSignalConnected are protected: pointers to them, taken by a
// subclass, ask any object.
struct TSignalProbe : QObject {
  static int Receivers(const QObject* sender, const char* signal) {
    return sender == nullptr ? 0 : (sender->*(&TSignalProbe::receivers))(signal);
  }
  static bool Connected(const QObject* sender, const QMetaMethod& signal) {
    return (sender->*(&TSignalProbe::isSignalConnected))(signal);
  }
};

QString Describe(const char* kind, const QObject* object, const QString& caption) {
  return QStringLiteral("%1 '%2' (%3)").arg(QLatin1String(kind), object->objectName(), caption);
}

// Qt connects an action's `triggered` itself, once for every menu and menu bar holding it
// and every tool button showing it (the tool bars' buttons among them).
int ReceiversOfQt(const QAction* action) {
  int count = 0;
  for (const QObject* holder : action->associatedObjects()) {
    const auto* tool = qobject_cast<const QToolButton*>(holder);
    if (qobject_cast<const QMenu*>(holder) || qobject_cast<const QMenuBar*>(holder) ||
        (tool && tool->defaultAction() == action))
      ++count;
  }
  return count;
}

// The clear button of a line edit (setClearButtonEnabled) is Qt's own: its action clears
// the box through Qt's internals, not through a connection.
bool LineEditClearAction(const QAction* action) {
  return qobject_cast<const QLineEdit*>(action->parent()) &&
         action->objectName() == QLatin1String("_q_qlineeditclearaction");
}

bool ActionHandled(const QAction* action) {
  if (action->menu() != nullptr) return true;  // opens a submenu
  if (LineEditClearAction(action)) return true;
  if (TSignalProbe::Receivers(action, SIGNAL(triggered(bool))) > ReceiversOfQt(action)) return true;
  if (action->isCheckable() && TSignalProbe::Receivers(action, SIGNAL(toggled(bool))) > 0) return true;
  return TSignalProbe::Receivers(action->actionGroup(), SIGNAL(triggered(QAction*))) > 0;
}

bool ButtonHandled(const QAbstractButton* button) {
  // A check box or radio button holds an option that its command reads when it runs.
  if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) return true;
  // Every tool button listens to its own `pressed` (for its menu).
  const int pressedByQt = qobject_cast<const QToolButton*>(button) ? 1 : 0;
  if (TSignalProbe::Receivers(button, SIGNAL(clicked(bool))) > 0 ||
      TSignalProbe::Receivers(button, SIGNAL(pressed())) > pressedByQt ||
      TSignalProbe::Receivers(button, SIGNAL(toggled(bool))) > 0)
    return true;
  if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
    if (tool->menu() != nullptr) return true;
    if (tool->defaultAction() != nullptr) return ActionHandled(tool->defaultAction());
  }
  if (const auto* push = qobject_cast<const QPushButton*>(button); push && push->menu() != nullptr) return true;
  if (const QButtonGroup* group = button->group()) {
    return TSignalProbe::Receivers(group, SIGNAL(buttonClicked(QAbstractButton*))) > 0 ||
           TSignalProbe::Receivers(group, SIGNAL(idClicked(int))) > 0;
  }
  return false;
}

// A button on a tool bar shows and hides through its action.
bool ButtonShown(const QAbstractButton* button) {
  if (button->isHidden()) return false;
  if (const auto* bar = qobject_cast<const QToolBar*>(button->parentWidget())) {
    for (QAction* action : bar->actions()) {
      if (bar->widgetForAction(action) == button) return action->isVisible();
    }
  }
  return true;
}

class TWalker {
public:
  QStringList findings;

  void Menu(QMenu* menu) {
    if (menu == nullptr || menus_.contains(menu)) return;
    menus_.insert(menu);
    Actions(menu->actions());
  }

  void Actions(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
      Menu(action->menu());
      if (!actions_.contains(action)) {
        actions_.insert(action);
        CheckAction(action);
      }
    }
  }

  void Button(QAbstractButton* button) {
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
      Menu(tool->menu());
      if (tool->defaultAction() != nullptr) Actions({tool->defaultAction()});
    }
    if (auto* push = qobject_cast<QPushButton*>(button)) Menu(push->menu());
    if (!ButtonShown(button) || !button->isEnabled() || ButtonHandled(button)) return;
    findings << Describe("button", button, button->text());
  }

private:
  void CheckAction(const QAction* action) {
    // Separators and the tool bars' placeholders for widgets (the widget is walked itself).
    if (action->isSeparator() || qobject_cast<const QWidgetAction*>(action)) return;
    if (!action->isVisible() || !action->isEnabled() || ActionHandled(action)) return;
    findings << Describe("action", action, action->text());
  }

  QSet<const QMenu*> menus_;
  QSet<const QAction*> actions_;
};

// The window's own parts pass a pressed control on as a "…Requested" signal: one that
// nobody receives leaves the control running nothing.
void UnreceivedRequests(const QObject* part, QStringList& findings) {
  for (const QMetaObject* meta = part->metaObject(); meta != nullptr; meta = meta->superClass()) {
    if (QByteArray(meta->className()).startsWith('Q')) break;  // Qt's classes and those below
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
      const QMetaMethod method = meta->method(i);
      if (method.methodType() != QMetaMethod::Signal || !method.name().endsWith("Requested")) continue;
      if (!TSignalProbe::Connected(part, method))
        findings << QStringLiteral("signal '%1::%2'").arg(QLatin1String(meta->className()), QLatin1String(method.name()));
    }
  }
}
} // namespace

QStringList UnhandledControls(QWidget* window) {
  TWalker walker;
  for (QMenu* menu : window->findChildren<QMenu*>()) walker.Menu(menu);
  for (QToolBar* bar : window->findChildren<QToolBar*>()) walker.Actions(bar->actions());
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) walker.Button(button);
  // Actions placed on widgets themselves (shortcuts, context menus).
  walker.Actions(window->actions());
  for (QWidget* widget : window->findChildren<QWidget*>()) walker.Actions(widget->actions());
  for (const QObject* part : window->findChildren<QObject*>()) UnreceivedRequests(part, walker.findings);
  return walker.findings;
}
