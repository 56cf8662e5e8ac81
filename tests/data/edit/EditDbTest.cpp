// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditDbTest.h"

// Replaces Platform's message boxes and dialogs with scripted ones; the fixture keeps non-owning
// pointers for queuing answers and reading what was shown.
void TEditDbTest::SetUp() {
  TLiveConnectionTest::SetUp();
  auto scriptedBoxes = std::make_unique<TScriptedMessageBoxes>();
  boxes = scriptedBoxes.get();
  Platform().setMessageBoxes(std::move(scriptedBoxes));
  auto scriptedDialogs = std::make_unique<TScriptedDialogs>();
  dialogs = scriptedDialogs.get();
  Platform().setDialogs(std::move(scriptedDialogs));
}

// Creates the record for edit.db in the test's temporary directory on first use and returns that
// same record on later calls.
TDb& TEditDbTest::Sqlite() {
  if (!sqlite) sqlite = SqliteRecord(dir.filePath(QStringLiteral("edit.db")));
  return *sqlite;
}

// Texts in the order the boxes were shown.
QStringList TEditDbTest::Shown() const {
  QStringList texts;
  for (const TMessageBoxRequest& request : boxes->shown) texts << request.text;
  return texts;
}
