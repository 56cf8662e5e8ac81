// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The middle of a run's measurements (the upper one of an even count; 0 for none).
#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}
