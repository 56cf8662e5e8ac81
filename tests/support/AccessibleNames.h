// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader hears: the controls of a window whose accessible name is missing or
// only the control's internal name. Controls are the shown widgets that take the focus
// (buttons, boxes, grids, editors) and the labels; each finding reads
// "Class 'objectName': 'name heard'".
#include <QStringList>

class QWidget;

// The name a screen reader reads for the widget.
QString HeardName(QWidget* widget);
QStringList UnnamedControls(QWidget* window);
