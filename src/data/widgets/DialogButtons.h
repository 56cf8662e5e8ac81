// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The button row of the small data dialogs: a stretch, then a button that accepts the
// dialog and "Cancel", which rejects it.
#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// Creates both buttons (object names `acceptName` and "btnCancel") and returns the row.
QHBoxLayout* AcceptCancelRow(QDialog& dialog, const QString& acceptCaption, const QString& acceptName, QPushButton*& accept,
                             QPushButton*& cancel);
