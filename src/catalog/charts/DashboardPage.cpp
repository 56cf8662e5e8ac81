// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/charts/DashboardPage.h"

#include "catalog/charts/ChartValues.h"

namespace {
// The first field becomes a string column and each further field a number column. Example: {"day",
// "sales"} gives data.addColumn("string", "day") and data.addColumn("number", "sales").
QString Columns(const QStringList& fields) {
  QString text;
  for (qsizetype i = 0; i < fields.size(); ++i)
    text += QStringLiteral("data.addColumn(\"") + (i == 0 ? QStringLiteral("string") : QStringLiteral("number")) +
            QStringLiteral("\", ") + ChartString(fields[i]) + QStringLiteral(");\r\n");
  return text;
}

QString Rows(const TDashboardTable& table) {
  QString text;
  // Each row, the last included, is followed by a comma, which a script array literal allows.
  for (const auto& row : table.rows) {
    text += QLatin1Char('[');
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += QStringLiteral(", ");
      // Example: the row {"Mon", "5", "x"} gives ["Mon", 5, null], and a NULL in any position is
      // written as null.
      if (!row[i]) text += QStringLiteral("null");
      else text += i == 0 ? ChartString(*row[i]) : ChartNumber(*row[i]);
    }
    text += QStringLiteral("],");
  }
  return text;
}
}  // namespace

QString DashboardChartText(const QString& loaderSrc, const QString& name, const TDashboardTable& table) {
  // loaderSrc is HTML-escaped because it sits in an attribute, and the chart title passes through
  // ChartString like the field names.
  return QStringLiteral("<html><head>") + QStringLiteral("<script type=\"text/javascript\" src=\"") +
         loaderSrc.toHtmlEscaped() + QStringLiteral("\"></script>") +
         QStringLiteral("<script type=\"text/javascript\">google.charts.load(\"current\", {packages:[\"corechart\"]});"
                        "google.charts.setOnLoadCallback(drawChart);function drawChart() {var data = new "
                        "google.visualization.DataTable();") +
         Columns(table.fields) + QStringLiteral("data.addRows([") + Rows(table) + QStringLiteral("]);") +
         QStringLiteral("var options = {") + QStringLiteral("title: ") + ChartString(name) + QStringLiteral(",") +
         QStringLiteral("curveType: \"function\",") + QStringLiteral("legend: { position: \"bottom\" }") +
         QStringLiteral("};") +
         QStringLiteral("var chart = new google.visualization.LineChart(document.getElementById(\"chart\"));") +
         QStringLiteral("chart.draw(data, options);") + QStringLiteral("}") + QStringLiteral("</script>") +
         QStringLiteral("</head>") + QStringLiteral("<body>") +
         QStringLiteral("<div id=\"chart\" style=\"width: 100%; height: 600px;\"></div>") + QStringLiteral("</body>") +
         QStringLiteral("</html>");
}
