// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dialect/DataSort.h"

namespace {
// One value for the whole process, read by SqlOrderBy in Paging.cpp.
TDataSort current = TDataSort::PrimaryKeyDescending;
}

TDataSort DataSort() { return current; }

void SetDataSort(TDataSort sort) { current = sort; }
