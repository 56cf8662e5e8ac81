// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/DbPasswords.h"
#include "catalog/TDb.h"

#include "foundation/config/ConfStores.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedSecretStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Fixture for saving and loading one connection record. Each test gets a fresh scripted secret
// store installed into Platform, an emptied log, and a config path inside a temporary directory
// that is removed with the fixture. The file at that path is not created here, so a test can check
// whether a save wrote it.
class TDbConfTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto secrets = std::make_unique<TScriptedSecretStore>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. Tests
    // use secrets_ to read and toggle the store that Platform now holds.
    secrets_ = secrets.get();
    Platform().setSecrets(std::move(secrets));
    // Clears the once-only note about the secret store, so the test that expects that note exactly
    // once starts without it having been given.
    ResetSecretStoreNote();
    // Emptied so LogText sees only this test's entries, which the password checks depend on.
    Log().Reset();
    path_ = dir_.filePath(QStringLiteral("kestrel.ini"));
  }

  // Returns the raw file bytes, line ends included. A missing file yields a fixed marker rather
  // than an empty array, so it cannot match real expected content.
  QByteArray FileBytes() const {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }

  // Every log entry's text, one per line.
  static QString LogText() {
    QStringList lines;
    for (int r = 0; r < Log().RowCount(); ++r) lines << Log().Cell(1, r);
    return lines.join(QLatin1Char('\n'));
  }

  // Uses row 2, so every key gets the suffix _2. Each field gets a distinct value, so any field
  // can be found by its value in the file or in the log.
  static void Fill(TDb& db) {
    db.row = 2;
    db.active = 1;
    db.name = QStringLiteral("Shop");
    db.hostIp = QStringLiteral("db.local:3307");
    db.user = QStringLiteral("bob");
    db.password = QStringLiteral("s3cret-pw");
    db.database = QStringLiteral("shop");
    db.driverId = QStringLiteral("mysql");
    db.depMask = QStringLiteral("*.sql");
    db.depDirectory = QStringLiteral("/src");
    db.fileSourceDir = QStringLiteral("/in");
    db.fileSourceMask = QStringLiteral("*.csv");
    db.id = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
  }

  QTemporaryDir dir_;
  QString path_;
  TScriptedSecretStore* secrets_ = nullptr;
};

// Saving writes the keys in a fixed order with CRLF line ends. The pass_2 value is left empty, the
// password goes to the secret store under DbPasswordKey(id), and no log entry contains the
// password.
TEST_F(TDbConfTest, SaveWritesKeysInOrderAndThePasswordToTheSecretStore) {
  TMConf store(path_);
  TDb db;
  Fill(db);
  db.saveToConf(store);
  // Compared byte for byte, so both the key order and the blank line closing the section are part
  // of the contract. A mysql record writes no fkeys_, schema_ or sslmode_ keys.
  EXPECT_EQ(FileBytes(), QByteArray("[DB_CELL]\r\nactive_2=1\r\nname_2=Shop\r\nhost_2=db.local:3307\r\n"
                                    "user_2=bob\r\npass_2=\r\ndb_2=shop\r\ndrid_2=mysql\r\n"
                                    "depMask_2=*.sql\r\ndepDirectory_2=/src\r\nsourcedir_2=/in\r\n"
                                    "sourcemask_2=*.csv\r\nid_2={11111111-2222-3333-4444-555555555555}\r\n\r\n"));
  EXPECT_EQ(secrets_->secrets.value(DbPasswordKey(db.id)), QStringLiteral("s3cret-pw"));
  EXPECT_FALSE(LogText().contains(QStringLiteral("s3cret-pw")));

  TDb loaded;
  // The file holds an empty pass_2, so the password expected below can only come back from the
  // secret store.
  loaded.loadFromConf(store, 2);
  EXPECT_EQ(loaded.row, 2);
  // ConnectionString is compared whole instead of field by field.
  EXPECT_EQ(loaded.ConnectionString(), db.ConnectionString());
  EXPECT_EQ(loaded.password, QStringLiteral("s3cret-pw"));
  EXPECT_EQ(loaded.depMask, QStringLiteral("*.sql"));
  EXPECT_EQ(loaded.depDirectory, QStringLiteral("/src"));
  EXPECT_EQ(loaded.fileSourceDir, QStringLiteral("/in"));
  EXPECT_EQ(loaded.fileSourceMask, QStringLiteral("*.csv"));
}

// The fkeys_ key is written only while the flag is on. Saving with the flag off removes the key
// rather than writing 0.
TEST_F(TDbConfTest, SqliteForeignKeysAreStoredOnlyWhileOn) {
  TMConf store(path_);
  TDb db;
  Fill(db);
  db.driverId = QStringLiteral("SQLite");
  db.sqliteForeignKeys = true;
  db.saveToConf(store);
  EXPECT_TRUE(FileBytes().contains("fkeys_2=1\r\n"));
  TDb loaded;
  loaded.loadFromConf(store, 2);
  EXPECT_TRUE(loaded.sqliteForeignKeys);
  // QStringList::contains matches whole entries, so this needs an entry exactly equal to
  // ForeignKeys=Yes.
  EXPECT_TRUE(loaded.ConnectionParams().contains(QStringLiteral("ForeignKeys=Yes")));

  db.sqliteForeignKeys = false;
  db.saveToConf(store);
  // The stale key from the previous save must be gone, not merely rewritten.
  EXPECT_FALSE(FileBytes().contains("fkeys_"));
  loaded.loadFromConf(store, 2);
  EXPECT_FALSE(loaded.sqliteForeignKeys);
  // The params are joined into one string so that any entry mentioning ForeignKeys is caught, not
  // only an exact match.
  EXPECT_FALSE(loaded.ConnectionParams().join(QLatin1Char(' ')).contains(QStringLiteral("ForeignKeys")));
}

TEST_F(TDbConfTest, PostgresSchemaAndSslModeAreStoredForPostgresRecordsOnly) {
  TMConf store(path_);
  TDb db;
  Fill(db);
  db.driverId = QStringLiteral("PostgreSQL");
  db.schema = QStringLiteral("sales");
  db.sslMode = QStringLiteral("require");
  db.saveToConf(store);
  EXPECT_TRUE(FileBytes().contains("schema_2=sales\r\n"));
  EXPECT_TRUE(FileBytes().contains("sslmode_2=require\r\n"));
  TDb loaded;
  loaded.loadFromConf(store, 2);
  EXPECT_EQ(loaded.schema, QStringLiteral("sales"));
  EXPECT_EQ(loaded.sslMode, QStringLiteral("require"));

  // Saving the same record under another driver drops both keys. Loading then falls back to the
  // defaults "public" and "prefer".
  db.driverId = QStringLiteral("mysql");
  db.saveToConf(store);
  EXPECT_FALSE(FileBytes().contains("schema_"));
  EXPECT_FALSE(FileBytes().contains("sslmode_"));
  loaded.loadFromConf(store, 2);
  EXPECT_EQ(loaded.schema, QStringLiteral("public"));
  EXPECT_EQ(loaded.sslMode, QStringLiteral("prefer"));
}

TEST_F(TDbConfTest, SaveGivesARecordWithoutIdANewOne) {
  TMConf store(path_);
  TDb db;
  Fill(db);
  db.id.clear();
  db.saveToConf(store);
  // 38 characters is the braced GUID form used in Fill: 36 plus two braces. The new id is set on
  // the record itself as well as written to id_2.
  EXPECT_EQ(db.id.size(), 38);
  EXPECT_EQ(store.GetString(QStringLiteral("DB_CELL"), QStringLiteral("id_2"), QString()), db.id);
}

TEST_F(TDbConfTest, LoadDefaults) {
  TMConf store(path_);
  TDb db;
  // Nothing is stored, so every field read comes from the load defaults. Row 7 is kept as given.
  db.loadFromConf(store, 7);
  EXPECT_EQ(db.row, 7);
  EXPECT_EQ(db.active, 1);
  EXPECT_EQ(db.depMask, QStringLiteral("*.xml;*.sql"));
  EXPECT_EQ(db.depDirectory, GetPersonalFolder());
  EXPECT_TRUE(db.id.isEmpty());
  EXPECT_TRUE(db.password.isEmpty());
}

TEST_F(TDbConfTest, LoadRules) {
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[DB_CELL]\r\nactive_1=on\r\ndepDirectory_1=/work/\r\nactive_2=0\r\n");
  file.close();
  TMConf store(path_);
  // The file was written by hand before the store existed; Load must succeed before reading it.
  ASSERT_TRUE(store.Load());
  TDb one;
  one.loadFromConf(store, 1);
  EXPECT_EQ(one.active, 0);  // text without digits reads as 0: disabled
  // The trailing slash of the stored directory is dropped on load.
  EXPECT_EQ(one.depDirectory, QStringLiteral("/work"));
  TDb two;
  two.loadFromConf(store, 2);
  EXPECT_EQ(two.active, 0);
}

TEST_F(TDbConfTest, UnavailableSecretStoreKeepsThePasswordInAPrivateFileAndSaysSoOnce) {
  // Marks the store as unavailable, forcing the fallback that keeps the password in the config
  // file.
  secrets_->available = false;
  TDb db;
  Fill(db);
  db.saveToConf(conf());
  TDb other;
  Fill(other);
  // A second record in row 3 with its own id. Its save would log the unavailable note again if the
  // note were not once-only.
  other.row = 3;
  other.id = QStringLiteral("{OTHER}");
  other.saveToConf(conf());
  EXPECT_EQ(conf().GetString(QStringLiteral("DB_CELL"), QStringLiteral("pass_2"), QString()), QStringLiteral("s3cret-pw"));
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
  // The mask keeps only read and write bits. Equality with ownerOnly means the owner can read and
  // write while group and others can do neither; execute bits are ignored.
  EXPECT_EQ(QFile::permissions(conf().GetFileName()) & (ownerOnly | others), ownerOnly);
  // The whole log is streamed on failure to show which entries repeated.
  EXPECT_EQ(LogText().count(QStringLiteral("secret store is unavailable")), 1) << LogText().toStdString();
  EXPECT_FALSE(LogText().contains(QStringLiteral("s3cret-pw")));

  TDb loaded;
  loaded.loadFromConf(conf(), 2);
  EXPECT_EQ(loaded.password, QStringLiteral("s3cret-pw"));
}

// A password left as plain text in pass_1 still loads. The next save moves it into the store under
// the record's id, and it no longer appears in the file.
TEST_F(TDbConfTest, PlainPasswordsFromBeforeLoadAndMoveToTheStoreOnTheNextSave) {
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[DB_CELL]\r\nname_1=Old\r\nhost_1=h\r\nuser_1=u\r\npass_1=plain-old\r\ndb_1=d\r\n"
             "drid_1=mysql\r\nid_1={OLD}\r\n");
  file.close();
  TMConf store(path_);
  ASSERT_TRUE(store.Load());
  TDb db;
  db.loadFromConf(store, 1);
  EXPECT_EQ(db.password, QStringLiteral("plain-old"));
  // With the default active value and the plain password present, the record counts as prepared.
  EXPECT_TRUE(db.Prepared());
  db.saveToConf(store);
  EXPECT_EQ(secrets_->secrets.value(DbPasswordKey(QStringLiteral("{OLD}"))), QStringLiteral("plain-old"));
  EXPECT_FALSE(FileBytes().contains("plain-old"));
  TDb again;
  // The reload must now get the password from the store, since the file no longer holds it.
  again.loadFromConf(store, 1);
  EXPECT_EQ(again.password, QStringLiteral("plain-old"));
}

// Saving a record whose password was cleared deletes its entry from the store instead of storing
// an empty value.
TEST_F(TDbConfTest, AnEmptiedPasswordLeavesTheStore) {
  TMConf store(path_);
  TDb db;
  Fill(db);
  db.saveToConf(store);
  ASSERT_TRUE(secrets_->secrets.contains(DbPasswordKey(db.id)));
  db.password.clear();
  db.saveToConf(store);
  EXPECT_FALSE(secrets_->secrets.contains(DbPasswordKey(db.id)));
}

TEST_F(TDbConfTest, SaveInsideABatchWritesNothing) {
  TMConf store(path_);
  TDb db;
  Fill(db);
  // Between SaveOff and SaveOn, saveToConf only changes the store in memory. The file appears only
  // after the explicit Save.
  store.SaveOff();
  db.saveToConf(store);
  EXPECT_FALSE(QFile::exists(path_));
  store.SaveOn();
  store.Save();
  EXPECT_TRUE(FileBytes().contains("name_2=Shop"));
}
} // namespace
