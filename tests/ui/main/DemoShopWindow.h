// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window on a small demo shop (SQLite) in the test's own folder, selected, with the
// scripted seams of TSchemaTestSeams.
#include "catalog/DbTestRecords.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "platform/scripted/ScriptedProcess.h"
#include "ui/main/TMain.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TDb;
class TTablesPage;

// Scripted message boxes, dialogs, clipboard and processes for a test, and every run-dialog
// question confirmed as shown (the messages are kept in `questions`).
struct TSchemaTestSeams {
  void Install();
  void Remove();

  TScriptedMessageBoxes* boxes = nullptr;
  TScriptedClipboard* clipboard = nullptr;
  TScriptedProcess* process = nullptr;
  QStringList questions;
};

// A test on the live connection with the scripted seams installed for each test.
class TLiveSchemaSeamsTest : public TLiveConnectionTest, protected TSchemaTestSeams {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    Install();
  }
  void TearDown() override {
    Remove();
    TLiveConnectionTest::TearDown();
  }
};

// The record registered in `main` as "Server shop" and selected.
TDb* OpenServerShop(TMain& main, std::unique_ptr<TDb> record);
// Shows the "Functions" page and selects the row that shows `listName`.
void SelectRoutineRow(TMain& main, const QString& listName);

class TDemoShopWindowTest : public ::testing::Test, protected TSchemaTestSeams {
protected:
  void SetUp() override;
  void TearDown() override;
  // A new window on the shop (the connection is found again by its file).
  void Open();
  TTablesPage* Page() const;
  // The names of the rows the tables grid shows, in grid order.
  QStringList Shown() const;

  QString path;
  std::unique_ptr<TMain> main;
  TDb* db = nullptr;
};
