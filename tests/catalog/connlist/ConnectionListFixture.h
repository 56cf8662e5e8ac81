// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connection list on a registry of its own and the main configuration store of the
// test's fresh application-data folder, with a secret store that counts its writes.
#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/TConnectionList.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "platform/scripted/ScriptedSecretStore.h"

#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

// Connection identifiers the tests register.
inline const QString kA = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}");
inline const QString kB = QStringLiteral("{BBBBBBBB-0000-0000-0000-000000000002}");
inline const QString kC = QStringLiteral("{CCCCCCCC-0000-0000-0000-000000000003}");

// An in-memory secret store that counts the writes and removals per key.
class TCountingSecretStore : public TScriptedSecretStore {
public:
  TSecretStatus write(const QString& key, const QString& secret) override {
    ++writes[key];
    return TScriptedSecretStore::write(key, secret);
  }
  TSecretStatus remove(const QString& key) override {
    ++removes[key];
    return TScriptedSecretStore::remove(key);
  }
  QMap<QString, int> writes;
  QMap<QString, int> removes;
};

struct TStoredConnection {
  QString name;
  QString id;
  int active = 1;
  QString hostIp = QStringLiteral("localhost:3306");
  QString driverId = QStringLiteral("mysql");
  QString password = QStringLiteral("secret");
};

class TConnectionListTest : public ::testing::Test {
protected:
  void SetUp() override;

  // Writes the connections as rows 1… of the store with "db"/"count" = size + 1.
  void Store(const QList<TStoredConnection>& connections);
  // Stores the connections and loads the list.
  void Load(const QList<TStoredConnection>& connections);
  // The store's file read again from disk.
  QString Saved(const QString& group, const QString& key);
  // The names of the grid's rows 1…, in grid order.
  QStringList GridNames();

  TDbList registry;
  std::unique_ptr<TConnectionList> list;
  TCountingSecretStore* secrets = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
};
