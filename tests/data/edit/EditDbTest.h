// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editing tests on real databases: a SQLite file or a fresh MariaDB database per test, with
// scripted message boxes and dialogs.
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"

#include "catalog/TDb.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QTemporaryDir>
#include <memory>

class TEditDbTest : public TLiveConnectionTest {
protected:
  void SetUp() override;
  // A SQLite database file of this test.
  TDb& Sqlite();
  // The texts of the message boxes shown so far.
  QStringList Shown() const;

  TScriptedMessageBoxes* boxes = nullptr;
  TScriptedDialogs* dialogs = nullptr;
  QTemporaryDir dir;
  std::unique_ptr<TDb> sqlite;
};
