// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TeditDb.h"
#include "ui/dialogs/Tnewdb.h"

#include "catalog/DbTestRecords.h"
#include "catalog/DbPasswords.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/ConnectionFields.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/config/ConfStores.h"
#include "foundation/sql/TSql.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "platform/scripted/ScriptedSecretStore.h"
#include "support/DialogSeams.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {
// When no child has this name, a failure naming it is recorded and null is returned. SetText
// checks for that null before typing.
template <typename T>
T* Control(QObject* dialog, const char* name) {
  T* control = dialog->findChild<T*>(QLatin1String(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

void SetText(QObject* dialog, const char* name, const QString& text) {
  if (auto* edit = Control<QLineEdit>(dialog, name)) edit->setText(text);
}

// This assumes the object is a QDialog. A handler returns this result, and it becomes execModal's
// result, which RunNewDb's checks compare with Accepted or Rejected.
int ResultOf(QObject* dialog) { return qobject_cast<QDialog*>(dialog)->result(); }

// Adds scripted file dialogs, a scripted secret store and a connection list built from conf() to
// the dialog and box seams of TDialogSeamsTest. Dialogs then run without a real file picker or a
// real secret store.
class ConnectionEditorTest : public TDialogSeamsTest {
protected:
  // The base SetUp must run first, because the dialog seams and conf() used below come from it.
  void SetUp() override {
    TDialogSeamsTest::SetUp();
    // Raw pointers are taken before ownership moves to the platform, so the tests can queue
    // answers and read what was shown.
    auto f = std::make_unique<TScriptedFileDialogs>();
    files = f.get();
    Platform().setFileDialogs(std::move(f));
    auto s = std::make_unique<TScriptedSecretStore>();
    secrets = s.get();
    Platform().setSecrets(std::move(s));
    list = std::make_unique<TConnectionList>(registry, conf());
    list->Load();
  }

  // Runs "New database" with the queued handlers; its result.
  int RunNewDb(Tnewdb& newdb) { return Platform().dialogs().execModal(&newdb); }

  TScriptedFileDialogs* files = nullptr;
  TScriptedSecretStore* secrets = nullptr;
  // The connections that are saved land here, and Count() is what the tests compare.
  TDbList registry;
  std::unique_ptr<TConnectionList> list;
};

// Handlers are consumed in order. The first presses Create SQLite in "New database", which asks
// for a file through the scripted picker. That opens the editor, which the second handler saves.
TEST_F(ConnectionEditorTest, CreateNewSqliteMakesAnEmptyFileThatConnects) {
  // KESTREL_HOME is the per-test temporary folder that the test main sets, so the new file goes
  // away with it.
  const QString chosen = QDir(qEnvironmentVariable("KESTREL_HOME")).filePath(QStringLiteral("shop"));
  // The picker answers without an extension, and the checks below expect ".db" appended, giving
  // shop.db.
  files->answers.push_back(QStringList{chosen});
  dialogs->handlers.emplace_back([](QObject* d) {
    Control<QAbstractButton>(d, "btnCreateSqlite")->click();
    return ResultOf(d);
  });
  dialogs->handlers.emplace_back([](QObject* d) {
    EXPECT_EQ(Control<QLineEdit>(d, "Host")->text(), QStringLiteral("shop.db"));
    EXPECT_EQ(Control<QLineEdit>(d, "Port")->text(), QStringLiteral("1433"));
    EXPECT_EQ(Control<QLineEdit>(d, "DriverId")->text(), QStringLiteral("SQLite"));
    Control<QAbstractButton>(d, "btnSave")->click();
    return ResultOf(d);
  });
  Tnewdb newdb(*list);
  EXPECT_EQ(RunNewDb(newdb), QDialog::Accepted);
  // These are the object names of the dialogs in the order they were shown, with the editor opened
  // from within newdb.
  EXPECT_EQ(dialogs->dialogsShown, QStringList({QStringLiteral("newdb"), QStringLiteral("editDb")}));
  EXPECT_EQ(files->captionsShown, QStringList({QStringLiteral("Create SQLite database")}));
  const QString file = chosen + QStringLiteral(".db");
  EXPECT_TRUE(QFileInfo::exists(file));
  // The file exists but holds no bytes until the statement below writes to it.
  EXPECT_EQ(QFileInfo(file).size(), 0);
  EXPECT_TRUE(boxes->shown.isEmpty());

  ASSERT_EQ(registry.Count(), 1);
  TDb* added = list->GetSelectedDb();
  // The new connection is both selected in the list and reported by Added().
  ASSERT_EQ(added, newdb.Added());
  EXPECT_EQ(added->database, file);
  EXPECT_EQ(added->name, QStringLiteral("shop.db"));
  EXPECT_EQ(added->hostIp, QStringLiteral("shop.db:1433"));
  // Saving also connected the shared dbConnection, so sql below runs against this file.
  EXPECT_TRUE(dbConnection.Connected());
  EXPECT_EQ(dbConnection.Engine(), TEngine::Sqlite);
  sql.SetText(QStringLiteral("CREATE TABLE t (a INTEGER)"));
  sql.ExecSQL();
  EXPECT_GT(QFileInfo(file).size(), 0);  // it is the database that was connected
  // The placeholder password was stored nowhere.
  EXPECT_TRUE(secrets->secrets.isEmpty());
  // Reads the saved configuration again from its file, so the checks see what reached the disk.
  TMConf saved(conf().GetFileName());
  saved.Load();
  // The default "?" tells a missing key from an empty one. An empty result means pass_1 was
  // written, but with no value.
  EXPECT_EQ(saved.GetString(QStringLiteral("DB_CELL"), QStringLiteral("pass_1"), QStringLiteral("?")), QString());
  EXPECT_EQ(saved.GetString(QStringLiteral("db"), QStringLiteral("count"), QString()), QStringLiteral("2"));
}

// With no host, Save is refused with one message box and the dialog stays open. Only Cancel ends
// it, so nothing is registered.
TEST_F(ConnectionEditorTest, AMySqlConnectionWithoutHostAsksForAllFieldsAndStaysOpen) {
  dialogs->handlers.emplace_back([](QObject* d) {
    Control<QAbstractButton>(d, "btnMySql")->click();
    return ResultOf(d);
  });
  dialogs->handlers.emplace_back([this](QObject* d) {
    EXPECT_EQ(Control<QLineEdit>(d, "Host")->text(), QString());
    EXPECT_EQ(Control<QLineEdit>(d, "Port")->text(), QStringLiteral("3306"));
    SetText(d, "User", QStringLiteral("u"));
    SetText(d, "Password", QStringLiteral("p"));
    Control<QComboBox>(d, "Database")->setEditText(QStringLiteral("db"));
    Control<QAbstractButton>(d, "btnSave")->click();
    // Save did not close the dialog. The Cancel below is what makes execModal return Rejected.
    EXPECT_NE(ResultOf(d), QDialog::Accepted);
    EXPECT_EQ(boxes->shown.size(), 1);
    Control<QAbstractButton>(d, "btnCancel")->click();
    return ResultOf(d);
  });
  Tnewdb newdb(*list);
  EXPECT_EQ(RunNewDb(newdb), QDialog::Rejected);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).text, QStringLiteral("Please fill in all required fields"));
  EXPECT_EQ(registry.Count(), 0);
}

TEST_F(ConnectionEditorTest, TestAgainstMariaDbListsItsDatabasesAndSaves) {
  KESTREL_REQUIRE_MARIADB(server);
  // TFreshMariaDb provides a database whose name, fresh.name, the Database list must offer.
  TFreshMariaDb fresh(server);
  // Queues the answer to the single box that Test shows, the success message checked after the
  // run.
  boxes->queueAnswer(mrOk);
  dialogs->handlers.emplace_back([](QObject* d) {
    Control<QAbstractButton>(d, "btnMySql")->click();
    return ResultOf(d);
  });
  // Captures by reference: server and fresh live on this test's stack and outlive the handler,
  // which runs inside RunNewDb.
  dialogs->handlers.emplace_back([&](QObject* d) {
    SetText(d, "Name", QStringLiteral("Test server"));
    SetText(d, "Host", server.host);
    SetText(d, "Port", QString::number(server.port));
    SetText(d, "User", server.user);
    SetText(d, "Password", server.password);
    auto* database = Control<QComboBox>(d, "Database");
    database->showPopup();  // without a database the list is read through information_schema
    database->hidePopup();
    QStringList items;
    for (int i = 0; i < database->count(); ++i) items << database->itemText(i);
    EXPECT_TRUE(items.contains(fresh.name));
    EXPECT_TRUE(items.contains(QStringLiteral("mysql")));
    EXPECT_FALSE(items.contains(QStringLiteral("information_schema")));
    EXPECT_EQ(database->currentText(), QString());  // opening the list chose nothing
    // indexOf returns a qsizetype, hence the cast to int for setCurrentIndex.
    database->setCurrentIndex(static_cast<int>(items.indexOf(fresh.name)));
    EXPECT_TRUE(boxes->shown.isEmpty());
    // Test adds exactly one box and leaves the dialog open, so the Save that follows is what
    // closes it as Accepted.
    Control<QAbstractButton>(d, "btnTest")->click();
    EXPECT_EQ(boxes->shown.size(), 1);
    Control<QAbstractButton>(d, "btnSave")->click();
    return ResultOf(d);
  });
  Tnewdb newdb(*list);
  EXPECT_EQ(RunNewDb(newdb), QDialog::Accepted);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).text, QStringLiteral("Connection successful"));
  EXPECT_EQ(boxes->shown.at(0).type, TMsgDlgType::mtInformation);
  ASSERT_EQ(registry.Count(), 1);
  const TDb* added = newdb.Added();
  EXPECT_EQ(added->name, QStringLiteral("Test server"));
  EXPECT_EQ(added->database, fresh.name);
  EXPECT_EQ(added->hostIp, server.host + QLatin1Char(':') + QString::number(server.port));
  // The password is found in the secret store under the key that DbPasswordKey derives from the
  // record's id.
  EXPECT_EQ(secrets->secrets.value(DbPasswordKey(added->id)), server.password);
}

// This edits an existing record that has a wrong password. Save shows the driver's error in an
// error box and does not accept the dialog, so Cancel closes it.
TEST_F(ConnectionEditorTest, AFailedTestKeepsTheDialogOpenWithTheDriversMessage) {
  KESTREL_REQUIRE_MARIADB(server);
  auto record = MariaDbRecord(server, QStringLiteral("mysql"));
  record->password = QStringLiteral("not the password");
  TeditDb editor;
  editor.Assign(*record);
  dialogs->handlers.emplace_back([](QObject* d) {
    Control<QAbstractButton>(d, "btnSave")->click();
    EXPECT_NE(ResultOf(d), QDialog::Accepted);
    Control<QAbstractButton>(d, "btnCancel")->click();
    return ResultOf(d);
  });
  EXPECT_EQ(Platform().dialogs().execModal(&editor), QDialog::Rejected);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).type, TMsgDlgType::mtError);
  EXPECT_TRUE(boxes->shown.at(0).text.contains(QStringLiteral("Access denied"))) << boxes->shown.at(0).text.toStdString();
  // The message comes from the driver, but the typed password must not appear in it.
  EXPECT_FALSE(boxes->shown.at(0).text.contains(QStringLiteral("not the password")));
  // The failed attempt leaves the shared connection unopened.
  EXPECT_FALSE(dbConnection.Connected());
}

// Assign fills the controls from a record, and AssignTo writes them back. Fields changed in the
// controls come back changed, and the others come back as they were.
TEST_F(ConnectionEditorTest, EditorFieldsFollowTheRecord) {
  TDb db;
  db.id = QStringLiteral("{X}");
  // The mixed letter case still selects OS authentication, which hides the user and password panel
  // and disables the driver box.
  db.driverId = QStringLiteral("MsSql os-auth");
  db.hostIp = QStringLiteral("sqlhost:1434");
  db.user = QStringLiteral("jane");
  db.database = QStringLiteral("shop");
  db.depDirectory = QStringLiteral("/src");
  db.depMask = QStringLiteral("*.sql");
  TeditDb editor;
  editor.Assign(db);
  EXPECT_TRUE(Control<QWidget>(&editor, "pnlUserPass")->isHidden());
  EXPECT_EQ(Control<QLineEdit>(&editor, "Password")->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(Control<QLineEdit>(&editor, "DriverId")->isEnabled());
  SetText(&editor, "Host", QStringLiteral("other"));
  SetText(&editor, "SrchMask", QStringLiteral("*.xml"));
  TDb back;
  editor.AssignTo(back);
  EXPECT_EQ(back.id, QStringLiteral("{X}"));
  // The Host box holds only the host. The port 1434 from the record is kept and joined back on as
  // host:port.
  EXPECT_EQ(back.hostIp, QStringLiteral("other:1434"));
  EXPECT_EQ(back.database, QStringLiteral("shop"));
  EXPECT_EQ(back.depDirectory, QStringLiteral("/src"));
  EXPECT_EQ(back.depMask, QStringLiteral("*.xml"));
  EXPECT_EQ(back.password.size(), 8);  // the placeholder of OS authentication

  // Reusing one editor with another driver shows that each Assign sets the panels' visibility
  // again.
  db.driverId = QStringLiteral("mysql");
  editor.Assign(db);
  EXPECT_FALSE(Control<QWidget>(&editor, "pnlUserPass")->isHidden());
  EXPECT_TRUE(Control<QWidget>(&editor, "ForeignKeys")->isHidden());  // a SQLite setting
  EXPECT_TRUE(Control<QWidget>(&editor, "pnlPostgres")->isHidden());
}

// With no schema or SSL mode set on the record, the editor shows public and prefer. Both edits
// come back through AssignTo.
TEST_F(ConnectionEditorTest, PostgresSchemaAndSslModeAreEditedAndKept) {
  TDb db;
  db.driverId = QStringLiteral("PostgreSQL");
  db.hostIp = QStringLiteral("pg:5432");
  db.database = QStringLiteral("shop");
  db.user = QStringLiteral("bob");
  db.password = QStringLiteral("pw");
  TeditDb editor;
  editor.Assign(db);
  EXPECT_FALSE(Control<QWidget>(&editor, "pnlPostgres")->isHidden());
  EXPECT_FALSE(Control<QWidget>(&editor, "pnlUserPass")->isHidden());
  auto* schema = Control<QComboBox>(&editor, "Schema");
  auto* sslMode = Control<QComboBox>(&editor, "SslMode");
  EXPECT_EQ(schema->currentText(), QStringLiteral("public"));
  EXPECT_EQ(sslMode->currentText(), QStringLiteral("prefer"));
  schema->setEditText(QStringLiteral("sales"));
  sslMode->setCurrentText(QStringLiteral("require"));
  TDb back;
  editor.AssignTo(back);
  EXPECT_EQ(back.schema, QStringLiteral("sales"));
  EXPECT_EQ(back.sslMode, QStringLiteral("require"));
  schema->setEditText(QString());  // no schema named: the default one
  editor.AssignTo(back);
  EXPECT_EQ(back.schema, QStringLiteral("public"));
}

// The check box starts unchecked for a new SQLite record, and the value that AssignTo writes
// survives a second Assign.
TEST_F(ConnectionEditorTest, SqliteForeignKeysAreOffUntilTurnedOn) {
  TDb db;
  db.driverId = QStringLiteral("SQLite");
  db.database = QStringLiteral("/data/shop.db");
  TeditDb editor;
  editor.Assign(db);
  auto* check = Control<QAbstractButton>(&editor, "ForeignKeys");
  EXPECT_FALSE(check->isHidden());
  EXPECT_FALSE(check->isChecked());
  check->click();
  TDb back;
  editor.AssignTo(back);
  EXPECT_TRUE(back.sqliteForeignKeys);
  // Assign must set the box from sqliteForeignKeys, which is true after the click.
  editor.Assign(back);
  EXPECT_TRUE(check->isChecked());
}
} // namespace
