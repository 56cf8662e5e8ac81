// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Set-up of the catalog tests: scripted message boxes, a fresh activity log, and a
// connection record whose catalog statements go to a recording runner or to a real
// database on the live connection.
#include "DbTestRecords.h"

#include "catalog/TDb.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/sql/TRecordingSqlRunner.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QStringList>
#include <gtest/gtest.h>

// The columns of the MySQL and MS SQL table list statements.
inline const QStringList kTableColumns{"TABLE_DESC", "TYPE", "TABLE_NAME", "TABLE_ROWS", "SIZE"};

class TRecordedCatalogTest : public ::testing::Test {
protected:
  // A record with the given driver id whose catalog runs on `runner`.
  void SetUpRecord(const QString& driverId, TEngine engine);
  void SetUp() override;
  // The texts of the message boxes shown so far.
  QStringList Shown() const;

  TDb db;
  TRecordingSqlRunner runner;
  TScriptedMessageBoxes* boxes = nullptr;
};

// A test on the live connection (see TLiveConnectionTest) with scripted message boxes.
class TLiveCatalogTest : public TLiveConnectionTest {
public:
  // Runs statements on the record's database without logging them; an error fails the test.
  static void Run(TDb& db, std::initializer_list<const char*> statements);
  // How often the activity log holds a statement containing `fragment`.
  static int Statements(const QString& fragment);
  // Truncating `column` of `table`, whose one row holds 2024-03-05 14:37:52, to every
  // bucket gives the bucket's text on the live connection.
  static void ExpectDateBuckets(TDb& db, const TColumn& column, const QString& table);

protected:
  void SetUp() override;

  TScriptedMessageBoxes* boxes = nullptr;
};

// The "Big problem" message for a table.
QString NotFoundMessage(const QString& table);
