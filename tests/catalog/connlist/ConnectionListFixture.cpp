// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConnectionListFixture.h"

#include "catalog/DbPasswords.h"
#include "foundation/config/ConfStores.h"
#include "platform/Platform.h"

// Platform takes ownership of the secret store and the message boxes, so the raw pointers are kept
// first; tests read their counters and queue answers through them. Both are installed before the
// list is built.
void TConnectionListTest::SetUp() {
  auto secretStore = std::make_unique<TCountingSecretStore>();
  secrets = secretStore.get();
  Platform().setSecrets(std::move(secretStore));
  auto messageBoxes = std::make_unique<TScriptedMessageBoxes>();
  boxes = messageBoxes.get();
  Platform().setMessageBoxes(std::move(messageBoxes));
  list = std::make_unique<TConnectionList>(registry, conf());
}

void TConnectionListTest::Store(const QList<TStoredConnection>& connections) {
  TMConf& store = conf();
  // SaveOff and SaveOn bracket the row writes, and the explicit Save afterwards puts them on disk
  // in one step.
  store.SaveOff();
  int n = 0;
  for (const auto& c : connections) {
    TDb db;
    // Rows are numbered from 1 because row 0 is the grid's header. With two connections, rows 1
    // and 2 are written and the count becomes 3.
    db.row = ++n;
    db.name = c.name;
    db.id = c.id;
    db.active = c.active;
    db.hostIp = c.hostIp;
    db.driverId = c.driverId;
    db.user = QStringLiteral("u");
    db.database = QStringLiteral("d");
    db.password = c.password;
    db.depMask = QStringLiteral("*.xml;*.sql");
    db.depDirectory = QStringLiteral("/home/deps");
    db.saveToConf(store);
    // saveToConf writes an id key even for an empty id, so the key is removed. Load then meets a
    // row with no id at all, which is the case the duplicate-id test needs.
    if (c.id.isEmpty()) store.DeleteKey(QStringLiteral("DB_CELL"), QStringLiteral("id_") + QString::number(n));
  }
  store.SetInteger(QStringLiteral("db"), QStringLiteral("count"), n + 1);
  store.SaveOn();
  ASSERT_TRUE(store.Save());
  // Only the write counts are cleared. Tests then see the writes their own calls cause, not the
  // ones from storing the rows.
  secrets->writes.clear();
}

void TConnectionListTest::Load(const QList<TStoredConnection>& connections) {
  Store(connections);
  list->Load();
}

QString TConnectionListTest::Saved(const QString& group, const QString& key) {
  // A second store reads the file from disk, so the value shows what was actually saved rather
  // than what conf() holds in memory; "<absent>" marks a missing key.
  TMConf again(conf().GetFileName());
  again.Load();
  return again.GetString(group, key, QStringLiteral("<absent>"));
}

QStringList TConnectionListTest::GridNames() {
  QStringList names;
  // Starts at row 1 to skip the header. Column 1 holds the name, as the row layout in the row test
  // shows.
  for (int r = 1; r < list->Grid().RowCount(); ++r) names << list->Grid().Cell(1, r);
  return names;
}
