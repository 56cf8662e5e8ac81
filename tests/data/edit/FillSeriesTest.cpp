// SPDX-License-Identifier: GPL-3.0-or-later
// The fill command's number series.
#include "data/edit/FillSeries.h"

#include <gtest/gtest.h>

namespace {
TEST(FillSeriesTest, StepKinds) {
  // Plus adds the step once per row, giving 5, 7, 9, 11 for four rows. Minus subtracts it and may
  // go below zero (5, 2, -1). Keep repeats the first value, and a count of zero gives an empty
  // list.
  EXPECT_EQ(FillSeries(5, TFillStep::Plus, 2, 4), (QList<qint64>{5, 7, 9, 11}));
  EXPECT_EQ(FillSeries(5, TFillStep::Minus, 3, 3), (QList<qint64>{5, 2, -1}));
  EXPECT_EQ(FillSeries(5, TFillStep::Keep, 3, 3), (QList<qint64>{5, 5, 5}));
  EXPECT_TRUE(FillSeries(5, TFillStep::Plus, 1, 0).isEmpty());
}

TEST(FillSeriesTest, FirstValueCaptionsAndPreview) {
  // A typed "0" and an empty text both start the series at 1. Leading spaces are accepted and a
  // negative start is kept.
  EXPECT_EQ(FillFirstValue(QStringLiteral("0")), 1);
  EXPECT_EQ(FillFirstValue(QStringLiteral("")), 1);
  EXPECT_EQ(FillFirstValue(QStringLiteral(" 42")), 42);
  EXPECT_EQ(FillFirstValue(QStringLiteral("-7")), -7);
  EXPECT_EQ(FillStepOf(QStringLiteral("=")), TFillStep::Keep);
  EXPECT_EQ(FillStepOf(QStringLiteral("-")), TFillStep::Minus);
  EXPECT_EQ(FillStepOf(QStringLiteral("+")), TFillStep::Plus);
  // The preview row count depends on both arguments: 3 and 7 give 4, while 40 and 2 give 15.
  EXPECT_EQ(FillPreviewRows(3, 7), 4);
  EXPECT_EQ(FillPreviewRows(40, 2), 15);
}
} // namespace
