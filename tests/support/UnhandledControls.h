// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the controls of a window that can be pressed but run nothing: a visible, enabled
// action whose `triggered` (or, checkable, `toggled`) reaches no receiver, and a visible,
// enabled button that nobody listens to and that opens no menu and has no default action.
// Menus, tool bars and buttons among the window's children are walked, with the menus of
// buttons and actions. A control that only passes the press on as a "…Requested" signal of
// the window's own parts counts as handled when that signal is: every such signal nobody
// receives is a finding too. Each finding reads "kind 'objectName' (caption)" or
// "signal 'Class::name'".
#include <QStringList>

class QWidget;

QStringList UnhandledControls(QWidget* window);
