// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dashboard: a named statement the user keeps in the table "_dashboards" of the database
// itself (columns "name" and "sql"). Kestrel only reads that table.
#include <QString>
#include <memory>
#include <vector>

class TDashboard {
public:
  TDashboard(QString name, QString statement) : Name(std::move(name)), sql(std::move(statement)) {}
  QString Name;
  QString sql;
};

using TDashboardList = std::vector<std::unique_ptr<TDashboard>>;

// The table the dashboards are kept in.
inline const QString kDashboardsTable = QStringLiteral("_dashboards");
