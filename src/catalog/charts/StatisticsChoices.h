// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the "Statistics" page of a table offers: the date columns for the X axis, the row
// count and the sums of integer columns for the Y axis, and the periods of a date column.
#include "catalog/TAfterType.h"
#include "catalog/TColumn.h"

#include <QStringList>

class TDb;

// The number of periods a statistics page shows, newest last.
constexpr int kStatisticsPeriods = 30;
// The period chosen first ("after days").
constexpr TAfterType kDefaultStatisticsPeriod = atDays;

// The date and date-time columns, in column order.
QStringList StatisticsXColumns(const TColumnList& columns);
// "COUNT(*)", then "SUM(" + quoted column + ")" for every integer column.
QStringList StatisticsYChoices(const TDb& db, const TColumnList& columns);
// "after years", "after months", "after days" and, for a date-time column, "after hours",
// "after minutes", "after seconds" (the position is the TAfterType); none without a column.
QStringList StatisticsPeriods(const TColumn* column);
// The column named so, letter case ignored; nullptr when none.
const TColumn* StatisticsColumn(const TColumnList& columns, const QString& name);
