// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result of a dashboard's statement as the grid and the chart show it: the field names,
// and per row its texts (date fields as "yyyy-MM-dd"), NULL as no value.
#include <QStringList>
#include <optional>
#include <vector>

struct TDashboardTable {
  QStringList fields;
  std::vector<std::vector<std::optional<QString>>> rows;
};
