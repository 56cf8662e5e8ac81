// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/DbPasswords.h"
#include "catalog/PasswordPlaceholders.h"
#include "catalog/TDb.h"
#include "foundation/config/TMConf.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedSecretStore.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
// Each case types a password and then checks three things: whether the engine takes one, how long
// its placeholder is, and what FillPasswordPlaceholder leaves behind. "SQLite" and "sqlite" give
// the same answer, so the driver id is matched whatever its case. Only the engines with no
// password have the typed text swapped for their placeholder.
TEST(PasswordPlaceholdersTest, OnlyEnginesWithoutAPasswordHaveOne) {
  struct TCase { const char* driverId; bool none; int size; } cases[] = {
      {"SQLite", true, 1}, {"sqlite", true, 1}, {"MsSql os-auth", true, 8},
      {"MsSql", false, 0}, {"mysql", false, 0}, {"IB", false, 0}};
  for (const auto& c : cases) {
    TDb db;
    db.driverId = QLatin1String(c.driverId);
    db.password = QStringLiteral("typed");
    EXPECT_EQ(TakesNoPassword(db), c.none) << c.driverId;
    EXPECT_EQ(PasswordPlaceholder(db).size(), c.size) << c.driverId;
    FillPasswordPlaceholder(db);
    EXPECT_EQ(db.password, c.none ? PasswordPlaceholder(db) : QStringLiteral("typed")) << c.driverId;
  }
}

// A record whose engine takes no password stores none, in the secret store or the file, and
// comes back Prepared with its placeholder.
TEST(PasswordPlaceholdersTest, APlaceholderIsNeverStoredAndComesBackOnLoad) {
  // Both placeholder engines run once with the secret store working and once with it unavailable.
  // The placeholder must stay out of the store and out of the file either way.
  for (const bool storeAvailable : {true, false}) {
    for (const char* driverId : {"SQLite", "MsSql os-auth"}) {
      auto secrets = std::make_unique<TScriptedSecretStore>();
      TScriptedSecretStore* store = secrets.get();
      store->available = storeAvailable;
      Platform().setSecrets(std::move(secrets));
      TMConf conf(QDir(qEnvironmentVariable("KESTREL_HOME")).filePath(QStringLiteral("p.ini")));
      TDb db;
      db.row = 1;
      db.driverId = QLatin1String(driverId);
      db.hostIp = QStringLiteral("x.db:1433");
      db.user = QStringLiteral("x.db");
      db.database = QStringLiteral("/tmp/x.db");
      // A stale password left on the record must still not be written for these engines.
      db.password = QStringLiteral("left over");
      db.saveToConf(conf);
      EXPECT_TRUE(store->secrets.isEmpty()) << driverId;
      // The "?" fallback must not come back: the test expects an empty pass_1 value in the DB_CELL
      // section.
      EXPECT_EQ(conf.GetString(QStringLiteral("DB_CELL"), QStringLiteral("pass_1"), QStringLiteral("?")), QString())
          << driverId;

      // The store is made available again before loading, so the password that comes back rests on
      // the engine alone.
      store->available = true;
      TDb loaded;
      loaded.loadFromConf(conf, 1);
      EXPECT_EQ(loaded.password, PasswordPlaceholder(loaded)) << driverId;
      EXPECT_TRUE(loaded.Prepared()) << driverId;
      // The placeholder never reaches the connection parameters handed to the driver.
      EXPECT_FALSE(loaded.ConnectionParams().join(QLatin1Char('\n')).contains(loaded.password)) << driverId;
    }
  }
}

TEST(PasswordPlaceholdersTest, OtherEnginesStillStoreTheirPassword) {
  auto secrets = std::make_unique<TScriptedSecretStore>();
  TScriptedSecretStore* store = secrets.get();
  Platform().setSecrets(std::move(secrets));
  TMConf conf(QDir(qEnvironmentVariable("KESTREL_HOME")).filePath(QStringLiteral("p.ini")));
  TDb db;
  db.row = 1;
  db.driverId = QStringLiteral("MsSql");
  db.password = QStringLiteral("pw");
  db.saveToConf(conf);
  // An engine that takes a password still writes it to the secret store, under the key derived
  // from the record's id.
  EXPECT_EQ(store->secrets.value(DbPasswordKey(db.id)), QStringLiteral("pw"));
}
} // namespace
