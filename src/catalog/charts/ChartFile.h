// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a chart page: its folder made when missing, the file replaced whole (UTF-8), so a
// browser that reloads it never reads half a page.
#include <QString>

bool WriteChartFile(const QString& file, const QString& text);
