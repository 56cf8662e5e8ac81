// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialect tests on a live connection: scripted message boxes and the data-sort setting at
// its start value before and after each test.
#include "../DbTestRecords.h"
#include "../LiveSql.h"

#include "catalog/dialect/DataSort.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

class TLiveDialectTest : public TLiveConnectionTest {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    SetDataSort(TDataSort::PrimaryKeyDescending);
    auto scripted = std::make_unique<TScriptedMessageBoxes>();
    boxes = scripted.get();
    Platform().setMessageBoxes(std::move(scripted));
  }
  void TearDown() override {
    SetDataSort(TDataSort::PrimaryKeyDescending);
    TLiveConnectionTest::TearDown();
  }
  TScriptedMessageBoxes* boxes = nullptr;
};
