// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time buckets for grouping a date column's values (the statistics charts).
enum TAfterType { atYears, atMonths, atDays, atHours, atMinutes, atSeconds };
