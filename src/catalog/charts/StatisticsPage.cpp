// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/charts/StatisticsPage.h"

#include "catalog/charts/ChartValues.h"
#include "catalog/diagram/SchemaPage.h"

QString StatisticsPageText(const QString& scriptSrc, const QString& xLabel, const QStringList& labels,
                           const QStringList& counts) {
  // Labels and counts are paired by position in the chart's labels and data arrays, so both lists
  // must hold the same number of items in the same order.
  QStringList quotedLabels;
  for (const QString& label : labels) quotedLabels << ChartString(label);
  QStringList numbers;
  for (const QString& count : counts) numbers << ChartNumber(count);
  // Single quotes become double quotes before ScriptStringContent, because the result sits between
  // the single quotes of the dataset's label. A column named o'clock is shown as o"clock.
  const QString label = ScriptStringContent(QString(xLabel).replace(QLatin1Char('\''), QLatin1Char('"')));
  // The canvas id 'myChart1' links the markup to the getElementById call below. The y scale starts
  // at zero. The second script reloads the page after 15000 ms, so a rewritten file shows up
  // without user action.
  const QStringList parts{
      QStringLiteral("<!DOCTYPE HTML>"),
      QStringLiteral("<html lang=\"sk\">"),
      QStringLiteral(" <head>"),
      QStringLiteral("   <script type=\"text/javascript\" src=\"") + scriptSrc.toHtmlEscaped() + QStringLiteral("\"></script>"),
      QStringLiteral(" </head>"),
      QStringLiteral(" <body>"),
      QStringLiteral("   <canvas id='myChart1' style=\"padding-right: 2em; padding-bottom: 3em;\"></canvas>"),
      QStringLiteral("   <script>"),
      QStringLiteral("   var ctx = document.getElementById('myChart1').getContext('2d');"),
      QStringLiteral("   var myChart = new Chart(ctx, {"),
      QStringLiteral("   type: 'line',"),
      QStringLiteral("   data: {"),
      QStringLiteral("   labels: [") + quotedLabels.join(QLatin1Char(',')) + QStringLiteral("],"),
      QStringLiteral("   datasets: [{"),
      QStringLiteral("   label: '") + label + QStringLiteral("',"),
      QStringLiteral("   data: [") + numbers.join(QLatin1Char(',')) + QStringLiteral("],"),
      QStringLiteral("   backgroundColor: 'rgba(75, 192, 192, 0.2)', borderColor: 'rgba(75, 192, 192, 1)',"),
      QStringLiteral("   borderWidth: 1"),
      QStringLiteral("   }]"),
      QStringLiteral("   },"),
      QStringLiteral("   options: {"),
      QStringLiteral("   scales: {"),
      QStringLiteral("   y: {"),
      QStringLiteral("   beginAtZero: true"),
      QStringLiteral("   }"),
      QStringLiteral("   }"),
      QStringLiteral("   }"),
      QStringLiteral("   });"),
      QStringLiteral("   </script>"),
      QStringLiteral("   <script>"),
      QStringLiteral("      setTimeout(() => location.reload(), 15000);"),
      QStringLiteral("   </script>"),
      QStringLiteral(" </body>"),
      QStringLiteral("</html>"),
  };
  // The parts are joined with an empty separator, so the whole page is one line of text and no
  // part may depend on a line break.
  return parts.join(QString());
}
