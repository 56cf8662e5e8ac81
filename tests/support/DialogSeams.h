// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog test on the live connection: scripted dialogs and message boxes installed for
// each test (the dialogs answer from their queued handlers, the boxes are counted).
#include "catalog/DbTestRecords.h"
#include "support/ScriptedUi.h"

class TDialogSeamsTest : public TLiveConnectionTest {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    const TScriptedUi ui = InstallScriptedUi();
    dialogs = ui.dialogs;
    boxes = ui.boxes;
  }

  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
};
