// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values written into the chart pages' scripts.
#include <QString>

// The text as a script number when it reads as one (a finite number), else "null": a value
// from the database never becomes code.
QString ChartNumber(const QString& text);
// The text as a double-quoted script string.
QString ChartString(const QString& text);
