// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The button row of a dialog: an accepting default button and "Cancel" (`btnCancel`).
#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

// Adds the row to `layout`; the accepting button (caption, objectName) is returned.
QPushButton* AddAcceptCancelButtons(QDialog& dialog, QBoxLayout& layout, const QString& caption, const QString& name);
