// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds a grid's signals back for a scope: BeginUpdate now, EndUpdate (one reset) at its end.
#include "foundation/grid/TStringGrid.h"

class TGridUpdateGuard {
public:
  explicit TGridUpdateGuard(TStringGrid& grid) : grid_(grid) { grid_.BeginUpdate(); }
  ~TGridUpdateGuard() { grid_.EndUpdate(); }
  TGridUpdateGuard(const TGridUpdateGuard&) = delete;
  TGridUpdateGuard& operator=(const TGridUpdateGuard&) = delete;

private:
  TStringGrid& grid_;
};
