// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics page: a line chart of row counts per period, drawn by Chart.js from
// `scriptSrc`, that reloads itself every 15 seconds. One line of HTML.
#include <QString>
#include <QStringList>

// `xLabel` is the X-axis column (its single quotes shown as double quotes); `labels` the
// period starts and `counts` their row counts, oldest first. Every text is a script string
// whatever it holds; a count that does not read as a number is null.
QString StatisticsPageText(const QString& scriptSrc, const QString& xLabel, const QStringList& labels,
                           const QStringList& counts);
