#pragma once
// Controls carry their name as both object name and accessible name, so screen readers,
// UI automation and tests find them.
#include <QString>
#include <QWidget>

template <typename T>
T* Named(T* widget, const QString& name) {
  widget->setObjectName(name);
  widget->setAccessibleName(name);
  return widget;
}
