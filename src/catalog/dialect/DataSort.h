// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data-sort setting: how a table's data is ordered when it has no saved ordering. It
// holds for the whole run and is not kept: every run starts with "by primary key descending".
enum class TDataSort { PrimaryKeyDescending = 0, PrimaryKeyAscending = 1, WithoutSorting = 2 };

TDataSort DataSort();
void SetDataSort(TDataSort sort);
