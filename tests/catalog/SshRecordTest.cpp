// SPDX-License-Identifier: GPL-3.0-or-later
// A connection's SSH tunnel settings in kestrel.ini, the secret store, connection strings,
// copies and removal; and where each engine's parameters name the server a tunnel reaches.
#include "catalog/DbPasswords.h"
#include "catalog/SshRoute.h"
#include "catalog/TDb.h"
#include "catalog/connlist/ConnectionConfKeys.h"

#include "foundation/config/TMConf.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedSecretStore.h"
#include "support/CaseName.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Gives each test its own scripted secret store and a kestrel.ini path inside a fresh temporary
// directory, so no file or secret carries over from one test to the next.
class SshRecordTest : public ::testing::Test {
protected:
  // The raw pointer is taken before the unique_ptr moves into Platform(), so the tests can still
  // read and toggle the store that Platform now owns. The note is reset only after this new store
  // is installed.
  void SetUp() override {
    auto secrets = std::make_unique<TScriptedSecretStore>();
    secrets_ = secrets.get();
    Platform().setSecrets(std::move(secrets));
    ResetSecretStoreNote();
    // The file does not exist yet. Each TMConf in a test reads and writes this path.
    path_ = dir_.filePath(QStringLiteral("kestrel.ini"));
  }
  // Returns the file's raw bytes, or an empty array when it cannot be opened, so a file never
  // written reads as having no keys. Tests match these bytes, CRLF line ends included.
  QByteArray IniBytes() const {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Row 1 is a mysql record with a password-signed tunnel. The database and SSH passwords differ
  // ("db-pw-1" and "ssh-pw-2"), so a test can tell which secret reached the file.
  static void FillTunnelled(TDb& db) {
    db.row = 1;
    db.name = QStringLiteral("Far");
    db.hostIp = QStringLiteral("10.0.0.5:3306");
    db.user = QStringLiteral("app");
    db.password = QStringLiteral("db-pw-1");
    db.database = QStringLiteral("shop");
    db.driverId = QStringLiteral("mysql");
    db.id = QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}");
    db.ssh.host = QStringLiteral("bastion.example");
    db.ssh.port = 2222;
    db.ssh.user = QStringLiteral("ops");
    db.ssh.auth = TSshAuth::Password;
    db.ssh.secret = QStringLiteral("ssh-pw-2");
  }

  QTemporaryDir dir_;
  QString path_;
  TScriptedSecretStore* secrets_ = nullptr;
};

// Saving must write the six ssh keys with the row suffix _1, in this order and with CRLF ends,
// leaving sshkey_1 and sshpass_1 empty. The SSH password goes into the secret store under
// SshSecretKey(db.id).
TEST_F(SshRecordTest, TheTunnelIsStoredBesideTheRowKeysAndItsSecretInTheSecretStore) {
  TMConf store(path_);
  TDb db;
  FillTunnelled(db);
  db.saveToConf(store);
  const QByteArray ini = IniBytes();
  EXPECT_TRUE(ini.contains("sshhost_1=bastion.example\r\nsshport_1=2222\r\nsshuser_1=ops\r\nsshauth_1=password\r\n"
                           "sshkey_1=\r\nsshpass_1=\r\n"))
      << ini.toStdString();
  EXPECT_FALSE(ini.contains("ssh-pw-2"));
  EXPECT_FALSE(ini.contains("db-pw-1"));
  EXPECT_EQ(secrets_->secrets.value(SshSecretKey(db.id)), QStringLiteral("ssh-pw-2"));

  // Loading row 1 must rebuild the same settings, compared through Key(), and fetch the secret
  // back from the store.
  TDb loaded;
  loaded.loadFromConf(store, 1);
  EXPECT_EQ(loaded.ssh.Key(), db.ssh.Key());
  EXPECT_EQ(loaded.ssh.secret, QStringLiteral("ssh-pw-2"));

  // Taking the tunnel away removes its keys and its secret.
  loaded.ssh = TSshSettings();
  loaded.saveToConf(store);
  // The check is a plain substring search for "ssh" over the whole file, so any remaining key or
  // value containing it fails.
  EXPECT_FALSE(IniBytes().contains("ssh"));
  EXPECT_FALSE(secrets_->secrets.contains(SshSecretKey(db.id)));
}

// With the store marked unavailable, the SSH password is written into the file as sshpass_1 and
// read back from there on load.
TEST_F(SshRecordTest, WithoutASecretStoreTheSecretStaysInTheOwnerOnlyFile) {
  secrets_->available = false;
  TMConf store(path_);
  TDb db;
  FillTunnelled(db);
  db.saveToConf(store);
  EXPECT_TRUE(IniBytes().contains("sshpass_1=ssh-pw-2"));
  TDb loaded;
  loaded.loadFromConf(store, 1);
  EXPECT_EQ(loaded.ssh.secret, QStringLiteral("ssh-pw-2"));
}

TEST_F(SshRecordTest, AFileFromBeforeTunnelsLoadsWithoutOne) {
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Hand-written row 1 with only the keys that predate tunnels. Loading must leave ssh unused, and
  // the connection string must contain no "ssh" at all.
  file.write("[DB_CELL]\r\nactive_1=1\r\nname_1=Old\r\nhost_1=h:3306\r\nuser_1=u\r\npass_1=p\r\ndb_1=d\r\ndrid_1=mysql\r\nid_1={X}\r\n");
  file.close();
  TMConf store(path_);
  TDb db;
  db.loadFromConf(store, 1);
  EXPECT_FALSE(db.ssh.Used());
  EXPECT_EQ(db.ConnectionString().count(QStringLiteral("ssh")), 0);
}

TEST_F(SshRecordTest, ConnectionStringsCarryTheTunnelButNeverItsSecret) {
  TDb db;
  FillTunnelled(db);
  // Switched to key-file sign-in. The string must then end with five ssh lines, with the auth
  // written as "key", and it must carry no passphrase.
  db.ssh.auth = TSshAuth::KeyFile;
  db.ssh.keyFile = QStringLiteral("/home/ops/.ssh/id_ed25519");
  db.ssh.secret = QStringLiteral("key-passphrase");
  const QString text = db.ConnectionString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("sshHost=bastion.example\r\nsshPort=2222\r\nsshUser=ops\r\nsshAuth=key\r\n"
                                           "sshKey=/home/ops/.ssh/id_ed25519")))
      << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("key-passphrase")));

  // A fresh record parsed from the text gets host, port, auth and key file, but an empty secret,
  // because the text holds none.
  TDb pasted;
  pasted.Assigne(text);
  EXPECT_EQ(pasted.ssh.host, QStringLiteral("bastion.example"));
  EXPECT_EQ(pasted.ssh.port, 2222);
  EXPECT_EQ(pasted.ssh.auth, TSshAuth::KeyFile);
  EXPECT_EQ(pasted.ssh.keyFile, QStringLiteral("/home/ops/.ssh/id_ed25519"));
  EXPECT_TRUE(pasted.ssh.secret.isEmpty());
  // Pasted over the same record, the tunnel keeps the secret it has.
  db.Assigne(text);
  EXPECT_EQ(db.ssh.secret, QStringLiteral("key-passphrase"));
}

TEST_F(SshRecordTest, CopyingCarriesTheKeysAndRemovingClearsTheSecret) {
  TMConf store(path_);
  TDb db;
  FillTunnelled(db);
  db.saveToConf(store);
  // Copies row 1 to row 2 within the same store, and the copy is loaded from row 2 alone. Removing
  // the traces by id must then delete the secret stored under that id.
  CopyConnectionKeys(store, 1, db.id, store, 2);
  TDb copy;
  copy.loadFromConf(store, 2);
  EXPECT_EQ(copy.ssh.host, QStringLiteral("bastion.example"));
  EXPECT_EQ(copy.ssh.port, 2222);
  RemoveConnectionTraces(store, db.id);
  EXPECT_FALSE(secrets_->secrets.contains(SshSecretKey(db.id)));
}

// One engine's connection parameters, the host and port TunnelTarget should read from them, and
// the list ThroughTunnel should return. The name labels the case.
struct TRouteCase {
  const char* name;
  TEngine engine;
  QStringList params;
  QString host;
  int port;
  QStringList tunnelled;  // the parameters through local port 40000
};

class SshRouteTest : public ::testing::TestWithParam<TRouteCase> {};

// Both calls get the same parameters. Entries that do not name the server, such as DriverID and
// Password, must come back unchanged and in their place.
TEST_P(SshRouteTest, TheServerIsReadAndPointedAtTheLocalEnd) {
  const TRouteCase& c = GetParam();
  const std::optional<TDbEndpoint> target = TunnelTarget(c.engine, c.params);
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->host, c.host);
  EXPECT_EQ(target->port, c.port);
  EXPECT_EQ(ThroughTunnel(c.engine, c.params, 40000), c.tunnelled);
}

// An empty Port= falls back to the engine default: 3306 for MySql and 5432 for Postgres. Firebird
// with no port reads 3050. Firebird carries its port inside Server as host/port, both when read
// and when rewritten.
INSTANTIATE_TEST_SUITE_P(
    Engines, SshRouteTest,
    ::testing::Values(
        TRouteCase{"MySql", TEngine::MySql, {"DriverID=mysql", "Server=db", "Port=3307", "Password=p"}, "db", 3307,
                   {"DriverID=mysql", "Server=127.0.0.1", "Port=40000", "Password=p"}},
        TRouteCase{"MySqlWithoutPort", TEngine::MySql, {"Server=db", "Port="}, "db", 3306, {"Server=127.0.0.1", "Port=40000"}},
        TRouteCase{"MsSql", TEngine::MsSql, {"Server=sql", "Port=1433"}, "sql", 1433, {"Server=127.0.0.1", "Port=40000"}},
        TRouteCase{"Firebird", TEngine::Firebird, {"Server=fb", "Database=/x.fdb"}, "fb", 3050,
                   {"Server=127.0.0.1/40000", "Database=/x.fdb"}},
        TRouteCase{"Postgres", TEngine::Postgres, {"Server=pg", "Port=5433"}, "pg", 5433, {"Server=127.0.0.1", "Port=40000"}},
        TRouteCase{"PostgresWithoutPort", TEngine::Postgres, {"Server=pg", "Port="}, "pg", 5432, {"Server=127.0.0.1", "Port=40000"}},
        TRouteCase{"FirebirdWithPort", TEngine::Firebird, {"Server=fb/3051"}, "fb", 3051, {"Server=127.0.0.1/40000"}}),
    TCaseName());

// Only a Database file is given, so there is no server and TunnelTarget returns no value.
TEST(SshRouteSqliteTest, SqliteHasNoServerToTunnelTo) {
  EXPECT_FALSE(TunnelTarget(TEngine::Sqlite, {QStringLiteral("Database=/x.db")}).has_value());
}
} // namespace
