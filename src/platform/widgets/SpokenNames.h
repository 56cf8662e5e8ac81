// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader calls a control. Code and tests find controls by `objectName`; people
// hear what the control shows: Qt reads a button's, check box's or label's own text (a
// label's as it changes). A control without text of its own (a box, a grid, an editor, a
// button with only a picture) gets a spoken name where it is made, or else its tool tip or
// placeholder text when it is first shown (see InstallSpokenNames).
#include <QString>
#include <QWidget>

// Sets the object name; `spoken`, when given, becomes the accessible name.
template <typename T>
T* Named(T* widget, const QString& name, const QString& spoken = QString()) {
  widget->setObjectName(name);
  if (!spoken.isEmpty()) widget->setAccessibleName(spoken);
  return widget;
}

// From now on every control that has no spoken name when it is polished or shown is given
// its tool tip or placeholder text in plain words, and keeps following its tool tip. Once per
// application; later calls change nothing.
void InstallSpokenNames();
// The hint that serves a control as its spoken name: for the text box of a combo box the
// box's name, else the placeholder of a text box, else the tool tip as plain text; empty
// when the control shows text of its own.
QString HintName(QWidget* widget);
