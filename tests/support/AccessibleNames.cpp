// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QWidget>

namespace {
// A label counts only when it shows text; any other widget counts when it takes focus and is
// enabled.
bool IsControl(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().isEmpty();
  return widget->focusPolicy() != Qt::NoFocus && widget->isEnabled();
}
} // namespace

QString HeardName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  // The accessible name is trimmed, and a widget with no accessible interface gives an empty name.
  return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// Each finding reads "Class 'objectName': 'heard'". A widget is reported when its heard name is
// empty or only repeats its objectName.
QStringList UnnamedControls(QWidget* window) {
  QStringList findings;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* widget : widgets) {
    // The window itself is always checked; its children only when visible within it and counted as
    // controls.
    if (!widget->isVisibleTo(window) && widget != window) continue;
    if (widget != window && !IsControl(widget)) continue;
    const QString heard = HeardName(widget);
    if (heard.isEmpty() || heard == widget->objectName()) {
      findings << QStringLiteral("%1 '%2': '%3'").arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), heard);
    }
  }
  return findings;
}
