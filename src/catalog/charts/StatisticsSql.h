// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements of the statistics page.
#include "catalog/TAfterType.h"

#include <QString>

class TColumn;
class TDb;

// The newest period of the column: its largest value truncated to the period, as C. The
// largest value comes from the column's index where it has one; truncating it gives the same
// period as the largest truncated value.
QString StatisticsNewestSql(const TDb& db, const TColumn& column, const QString& table, TAfterType period);
