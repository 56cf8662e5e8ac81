// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/ConnectionFields.h"
#include "catalog/connlist/NewConnectionRecord.h"

#include "catalog/DbTestRecords.h"
#include "catalog/PasswordPlaceholders.h"
#include "catalog/TDb.h"
#include "foundation/sql/TRecordingSqlRunner.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMachine.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// A MySql field set with every required field filled, which the cases below change one at a time.
TConnectionFields MySqlFields() {
  TConnectionFields f;
  f.id = QStringLiteral("{ID}");
  f.name = QStringLiteral("n");
  f.host = QStringLiteral("h");
  f.port = QStringLiteral("3306");
  f.user = QStringLiteral("u");
  f.password = QStringLiteral("p");
  f.database = QStringLiteral("d");
  f.driverId = QStringLiteral("mysql");
  return f;
}

// FieldsOf splits hostIp at the colon into host and port. AssignFieldsTo joins them back, so
// "other" and "3310" become "other:3310". The other fields are copied through in both directions.
TEST(ConnectionFieldsTest, AssignSplitsTheHostAndAssignToJoinsIt) {
  TDb db;
  db.hostIp = QStringLiteral("server:3307");
  db.driverId = QStringLiteral("mysql");
  db.depMask = QStringLiteral("*.sql");
  TConnectionFields f = FieldsOf(db);
  EXPECT_EQ(f.host, QStringLiteral("server"));
  EXPECT_EQ(f.port, QStringLiteral("3307"));
  EXPECT_EQ(f.depMask, QStringLiteral("*.sql"));
  f.host = QStringLiteral("other");
  f.port = QStringLiteral("3310");
  f.depDirectory = QStringLiteral("/src");
  TDb back;
  AssignFieldsTo(f, back);
  EXPECT_EQ(back.hostIp, QStringLiteral("other:3310"));
  EXPECT_EQ(back.depDirectory, QStringLiteral("/src"));
  EXPECT_EQ(back.driverId, QStringLiteral("mysql"));
}

// A missing port still counts as complete. A SQLite driver makes the password irrelevant, while
// host, database and user are still required.
TEST(ConnectionFieldsTest, RequiredFields) {
  struct TCase { const char* name; void (*change)(TConnectionFields&); bool complete; } cases[] = {
      {"complete", [](TConnectionFields&) {}, true},
      {"no host", [](TConnectionFields& f) { f.host.clear(); }, false},
      {"no database", [](TConnectionFields& f) { f.database.clear(); }, false},
      {"no user", [](TConnectionFields& f) { f.user.clear(); }, false},
      {"no password", [](TConnectionFields& f) { f.password.clear(); }, false},
      {"no port", [](TConnectionFields& f) { f.port.clear(); }, true},
      // A SQLite file needs no password: the field's content does not matter.
      {"sqlite without password", [](TConnectionFields& f) { f.driverId = QStringLiteral("SQLite"); f.password.clear(); }, true},
  };
  for (const auto& c : cases) {
    TConnectionFields f = MySqlFields();
    c.change(f);
    EXPECT_EQ(FieldsComplete(f), c.complete) << c.name;
  }
}

// A new MySql record has hostIp ":3306", so the host comes out empty while the port is filled.
// Both the connection test and the database list stop at the empty host. Each shows one error box
// asking for all fields, which makes two in total.
TEST(ConnectionFieldsTest, AMySqlConnectionWithoutHostAsksForAllFields) {
  auto boxes = std::make_unique<TScriptedMessageBoxes>();
  TScriptedMessageBoxes* shown = boxes.get();
  Platform().setMessageBoxes(std::move(boxes));
  auto record = NewConnectionRecord(TNewConnectionKind::MySql);
  TConnectionFields f = FieldsOf(*record);
  EXPECT_EQ(f.host, QString());
  EXPECT_EQ(f.port, QStringLiteral("3306"));
  f.user = QStringLiteral("u");
  f.password = QStringLiteral("p");
  f.database = QStringLiteral("d");
  EXPECT_FALSE(TestConnectionFields(f));
  EXPECT_TRUE(DatabaseDropDownList(f).isEmpty());
  ASSERT_EQ(shown->shown.size(), 2);
  for (const auto& box : shown->shown) {
    EXPECT_EQ(box.text, kFillAllFields);
    EXPECT_EQ(box.type, TMsgDlgType::mtError);
  }
}

// Every kind starts active with a 38-character id, the length of a braced UUID. Its password is
// the kind's placeholder, and its mask is "*.xml;*.sql". Only the OS-authenticated MsSql kind
// takes the scripted machine's user. The SQLite kind uses the file name as host part and user.
TEST(ConnectionFieldsTest, NewRecordsOfEachKind) {
  auto machine = std::make_unique<TScriptedMachine>();
  machine->user = QStringLiteral("jane");
  Platform().setMachine(std::move(machine));
  struct TCase { TNewConnectionKind kind; const char* driverId; const char* hostIp; const char* user; } cases[] = {
      {TNewConnectionKind::MySql, "mysql", ":3306", ""},
      {TNewConnectionKind::MsSql, "MsSql", ":1433", ""},
      {TNewConnectionKind::MsSqlOsAuth, "MsSql os-auth", ":1433", "jane"},
      {TNewConnectionKind::Sqlite, "SQLite", "shop.db:1433", "shop.db"},
      {TNewConnectionKind::Postgres, "PostgreSQL", ":5432", ""},
  };
  for (const auto& c : cases) {
    auto db = NewConnectionRecord(c.kind, QStringLiteral("/data/shop.db"));
    EXPECT_EQ(db->driverId, QLatin1String(c.driverId));
    EXPECT_EQ(db->hostIp, QLatin1String(c.hostIp)) << c.driverId;
    EXPECT_EQ(db->user, QLatin1String(c.user)) << c.driverId;
    EXPECT_EQ(db->active, 1);
    EXPECT_EQ(db->id.size(), 38);
    EXPECT_EQ(db->password, PasswordPlaceholder(*db)) << c.driverId;
    EXPECT_EQ(db->depMask, QStringLiteral("*.xml;*.sql"));
  }
  // For SQLite the file name becomes the connection name and the full path becomes the database.
  // The record counts as prepared at once.
  auto sqlite = NewConnectionRecord(TNewConnectionKind::Sqlite, QStringLiteral("/data/shop.db"));
  EXPECT_EQ(sqlite->name, QStringLiteral("shop.db"));
  EXPECT_EQ(sqlite->database, QStringLiteral("/data/shop.db"));
  EXPECT_TRUE(sqlite->Prepared());
}

// A name without an extension gets ".db", and an existing extension is kept. The new file is
// created with zero bytes. In a missing folder the call fails and reports the folder in the error,
// without creating that folder.
TEST(ConnectionFieldsTest, ANewSqliteFileIsEmptyAndItsFolderMustExist) {
  QTemporaryDir dir;
  EXPECT_EQ(NewSqliteFileName(dir.filePath(QStringLiteral("a"))), dir.filePath(QStringLiteral("a.db")));
  EXPECT_EQ(NewSqliteFileName(dir.filePath(QStringLiteral("a.sqlite3"))), dir.filePath(QStringLiteral("a.sqlite3")));
  const QString path = dir.filePath(QStringLiteral("new.db"));
  QString error;
  ASSERT_TRUE(CreateEmptySqliteFile(path, &error)) << error.toStdString();
  EXPECT_EQ(QFileInfo(path).size(), 0);
  EXPECT_FALSE(CreateEmptySqliteFile(dir.filePath(QStringLiteral("missing/new.db")), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("missing"))) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// For MsSql the names come from one query on master.sys.databases, in row order. For SQLite the
// result is empty, and the statement count stays at one, so no query was run.
TEST(ConnectionFieldsTest, MsSqlListsTheServersDatabases) {
  TRecordingSqlRunner runner(TEngine::MsSql);
  runner.QueueRows({QStringLiteral("name")}, {{QStringLiteral("master")}, {QStringLiteral("shop")}});
  TDb db;
  db.driverId = QStringLiteral("MsSql");
  EXPECT_EQ(ReadDatabaseNames(db, runner), QStringList({QStringLiteral("master"), QStringLiteral("shop")}));
  EXPECT_EQ(runner.statements, QStringList({QStringLiteral("SELECT name FROM master.sys.databases")}));
  db.driverId = QStringLiteral("SQLite");
  EXPECT_TRUE(ReadDatabaseNames(db, runner).isEmpty());
  EXPECT_EQ(runner.statements.size(), 1);
}

// Runs against a real server; the macro below skips the test when no MariaDB is configured.
class ConnectionFieldsLiveTest : public TLiveConnectionTest {};

TEST_F(ConnectionFieldsLiveTest, MariaDbTestAndDatabaseListWithoutInformationSchema) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  auto boxes = std::make_unique<TScriptedMessageBoxes>();
  TScriptedMessageBoxes* shown = boxes.get();
  Platform().setMessageBoxes(std::move(boxes));
  TConnectionFields f = FieldsOf(*fresh.record);
  EXPECT_TRUE(TestConnectionFields(f));
  f.database.clear();  // the list connects to information_schema then
  // The list comes from SHOW DATABASES, as the activity log shows. It includes the fresh database
  // and mysql, leaves out information_schema, and shows no message.
  const QStringList names = DatabaseDropDownList(f);
  EXPECT_TRUE(names.contains(fresh.name));
  EXPECT_TRUE(names.contains(QStringLiteral("mysql")));
  EXPECT_FALSE(names.contains(QStringLiteral("information_schema")));
  EXPECT_TRUE(shown->shown.isEmpty());
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("SHOW DATABASES")));

  // With a wrong password the test fails with a single error box. The box carries the server's
  // "Access denied" text but never the password that was typed.
  f.database = fresh.name;
  f.password = QStringLiteral("wrong password");
  EXPECT_FALSE(TestConnectionFields(f));
  ASSERT_EQ(shown->shown.size(), 1);
  EXPECT_EQ(shown->shown.at(0).type, TMsgDlgType::mtError);
  EXPECT_TRUE(shown->shown.at(0).text.contains(QStringLiteral("Access denied"))) << shown->shown.at(0).text.toStdString();
  EXPECT_FALSE(shown->shown.at(0).text.contains(QStringLiteral("wrong password")));
}
} // namespace
