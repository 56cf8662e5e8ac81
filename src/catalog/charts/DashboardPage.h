// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart page of a dashboard: a Google Charts line chart of its result, the first field
// along the X axis and every further field as a line. One line of HTML.
#include "catalog/charts/DashboardTable.h"

#include <QString>

// The column declarations, then the rows ("[" + first field + ", " + the others + "]", each
// row followed by ","). Names and the first field are script strings whatever they hold; a
// further field is a number when it reads as one, else null (so is a NULL first field).
QString DashboardChartText(const QString& loaderSrc, const QString& name, const TDashboardTable& table);
