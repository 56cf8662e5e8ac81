#pragma once
// A dialog test on the live connection: scripted dialogs and message boxes installed for
// each test (the dialogs answer from their queued handlers, the boxes are counted).
#include "catalog/DbTestRecords.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <memory>

class TDialogSeamsTest : public TLiveConnectionTest {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs = d.get();
    Platform().setDialogs(std::move(d));
    auto b = std::make_unique<TScriptedMessageBoxes>();
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
  }

  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
};
