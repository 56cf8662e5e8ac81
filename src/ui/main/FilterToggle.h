// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small toggles beside the object grids' search boxes ("T", "V", "FN", "PR", "TR"): a
// toggle is on while its caption is bold; a click flips it.
#include <QString>

class QToolButton;
class QWidget;

QToolButton* NewFilterToggle(QWidget* parent, const QString& name, const QString& caption, const QString& hint);
bool FilterToggleOn(const QToolButton* toggle);
