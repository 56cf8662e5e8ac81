// SPDX-License-Identifier: GPL-3.0-or-later
// The dashboards kept in a connection's database, cached on the connection record.
#include "catalog/CatalogRows.h"
#include "catalog/TDb.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"


// Reads the sql and name columns of the dashboards table, with names quoted for the connection's
// engine.
QString TDb::DashboardsSql() const {
  return QStringLiteral("SELECT \r\n ") + fCol(QStringLiteral("sql")) + QStringLiteral(", ") + fCol(QStringLiteral("name")) +
         QStringLiteral("\r\n from ") + fTable(kDashboardsTable);
}

TDashboardList* TDb::GetDashboards() {
  // After the first load, or after finding there is no table, the cached list is returned without
  // querying again.
  if (dashboards) return dashboards.get();
  // While not connected, nothing is cached, so a later call can still load.
  if (!CatalogConnected()) return nullptr;
  if (GetTableByName(kDashboardsTable) == nullptr) {
    // An empty list is cached, so a connection without the table is never queried for it.
    dashboards = std::make_unique<TDashboardList>();  // nothing to load for this connection
    return dashboards.get();
  }
  const QString statement = DashboardsSql();
  ISqlRunner& r = CatalogRunner();
  try {
    r.SetText(statement);
    r.Open();
    auto loaded = std::make_unique<TDashboardList>();
    for (r.First(); !r.Eof(); r.Next())
      loaded->push_back(std::make_unique<TDashboard>(CatalogText(r, QStringLiteral("name")), CatalogText(r, QStringLiteral("sql"))));
    r.Close();
    // The cache is set only after every row is read, so a failure partway leaves it unset.
    dashboards = std::move(loaded);
  } catch (const ESqlError& e) {
    // Left unloaded: the next database selection tries again.
    r.Close();
    Log().AddErrorLine(e.Message() + QStringLiteral("\r\n") + statement);
  }
  // Returns null after a failed load.
  return dashboards.get();
}

TDashboard* TDb::GetDashboardByName(const QString& name) {
  TDashboardList* list = GetDashboards();
  if (!list) return nullptr;
  // The search is linear and the first dashboard whose name matches exactly wins.
  for (const auto& dashboard : *list)
    if (dashboard->Name == name) return dashboard.get();
  return nullptr;
}
