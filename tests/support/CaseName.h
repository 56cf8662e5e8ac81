// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test names for tables of cases: each case struct has a `const char* name` (a short
// description); TCaseName turns it into the identifier GoogleTest needs, so CTest lists
// "Cases/Suite.Test/3_doubled_quotes" instead of the case's bytes.
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::Values(...), TCaseName());
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

// The case's index, then its description with every run of other characters than ASCII
// letters and digits turned into one "_".
std::string CaseIdentifier(std::string_view description, size_t index);

struct TCaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return CaseIdentifier(info.param.name, info.index);
  }
};
