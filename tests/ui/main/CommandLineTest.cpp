// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a new user types it: help, the version and a mistyped option answer
// without a window; files open in the window.
#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/NewConnectionRecord.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/selection/StartupOptions.h"
#include "foundation/files/Files.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "support/CaseName.h"
#include "ui/main/QueryTabPage.h"
#include "ui/main/TMain.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace {
// Placeholders in a case's arguments: "{db}" a SQLite database made by the engine,
// "{sql}" a script, "{textdb}" a text file named like a database, "{dir}" the test folder.
struct TCommandLineCase {
  const char* name = "";
  QStringList arguments{};
  std::optional<int> exitStatus{};  // answered without a window: the status …
  QString output{};               // … and the start of standard output (or error, status 2)
  bool registeredBefore = false;  // "{db}" is registered as "My zoo" by an earlier run
  int runs = 1;                   // windows started one after another on the same line
  bool windowStays = true;        // false: no connection, the first showing ends the program
  int connections = 0;            // registered afterwards
  QString selected{};             // the selected connection's name
  QString table{};                // the table open on the "Data" page
  QString queryText{};            // the last query tab's text
  QString message{};              // one error box contains it
};

const QString kScript = QStringLiteral("SELECT name FROM animals");

class CommandLineTest : public ::testing::TestWithParam<TCommandLineCase> {
protected:
  void SetUp() override {
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs = d.get();
    Platform().setDialogs(std::move(d));
    auto b = std::make_unique<TScriptedMessageBoxes>();
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
    dir = QDir(AppDataPath()).filePath(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(dir));
    MakeZoo(Path(QStringLiteral("zoo.db")));
    WriteFile(Path(QStringLiteral("animals.sql")), kScript.toUtf8());
    WriteFile(Path(QStringLiteral("x.db")), "not a database\n");
  }

  QString Path(const QString& name) const { return QDir(dir).filePath(name); }

  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // A database as the sqlite3 tool makes one: two tables, "animals" first.
  static void MakeZoo(const QString& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db,
                                "CREATE TABLE animals(name TEXT); INSERT INTO animals VALUES ('heron'), ('otter');"
                                "CREATE TABLE keepers(name TEXT);",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
  }

  QStringList Arguments(const QStringList& arguments) const {
    QStringList result{QStringLiteral("kestrel")};
    for (QString a : arguments) {
      a.replace(QStringLiteral("{db}"), Path(QStringLiteral("zoo.db")));
      a.replace(QStringLiteral("{sql}"), Path(QStringLiteral("animals.sql")));
      a.replace(QStringLiteral("{textdb}"), Path(QStringLiteral("x.db")));
      a.replace(QStringLiteral("{dir}"), dir);
      result << a;
    }
    return result;
  }

  // An earlier run registered the file under its own name, through another spelling of
  // its path.
  void RegisterZooBefore() {
    TMain earlier;
    auto db = NewConnectionRecord(TNewConnectionKind::Sqlite, dir + QStringLiteral("/../files/zoo.db"));
    db->name = QStringLiteral("My zoo");
    earlier.ConnectionList().AddConnection(std::move(db));
  }

  QStringList Messages() const {
    QStringList texts;
    for (const auto& box : boxes->shown) texts << box.text;
    return texts;
  }

  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
  QString dir;
};

TEST_P(CommandLineTest, AnswersOrOpensWhatItIsGiven) {
  const TCommandLineCase& c = GetParam();
  const QStringList arguments = Arguments(c.arguments);
  QString out;
  QString err;
  QTextStream outStream(&out);
  QTextStream errStream(&err);
  const std::optional<int> status = AnswerWithoutWindow(arguments, outStream, errStream);
  outStream.flush();
  errStream.flush();
  ASSERT_EQ(status, c.exitStatus);
  if (status) {
    const QString& text = *status == 0 ? out : err;
    EXPECT_TRUE(text.startsWith(c.output)) << text.toStdString();
    EXPECT_TRUE((*status == 0 ? err : out).isEmpty());
    if (*status != 0) {
      EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << "one line";
    }
    return;
  }

  if (c.registeredBefore) RegisterZooBefore();
  std::unique_ptr<TMain> main;
  for (int run = 0; run < c.runs; ++run) {
    dialogs->handlers.emplace_back([](QObject*) { return int(QDialog::Rejected); });  // no new connection
    main = std::make_unique<TMain>();
    main->show();
    EXPECT_EQ(main->FormShow(arguments), c.windowStays) << "run " << run;
  }
  EXPECT_EQ(main->ConnectionList().Registry().Count(), c.connections);
  const TDb* selected = main->GetSelectedDb();
  EXPECT_EQ(selected ? selected->name : QString(), c.selected);
  TTablePages* pages = main->TablesPage()->Pages();
  if (!c.table.isEmpty()) {
    EXPECT_EQ(main->TablesPage()->CurrentName(), c.table);
    EXPECT_EQ(pages->currentWidget(), pages->DataPage());
  }
  const QList<int>& tabs = main->QueryTabs()->Numbers();
  const QString lastQuery = tabs.isEmpty() ? QString() : main->QueryTabs()->Tab(tabs.constLast())->EditorText();
  EXPECT_EQ(lastQuery, c.queryText);
  if (c.message.isEmpty()) {
    EXPECT_TRUE(boxes->shown.isEmpty()) << Messages().join('\n').toStdString();
  } else {
    ASSERT_EQ(boxes->shown.size(), 1) << Messages().join('\n').toStdString();
    EXPECT_TRUE(boxes->shown.first().text.contains(c.message)) << boxes->shown.first().text.toStdString();
  }
  // Nothing appears from a typo, and a file that is no database stays as it was.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("typo.db"))));
  QFile text(Path(QStringLiteral("x.db")));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_EQ(text.readAll(), QByteArray("not a database\n"));
}

const QString kVersion = QStringLiteral("Kestrel ") + QStringLiteral(KESTREL_VERSION) + QLatin1Char('\n');

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        TCommandLineCase{.name = "help", .arguments = {QStringLiteral("--help")}, .exitStatus = 0,
                         .output = QStringLiteral("Usage: kestrel [OPTION]... [FILE]... [path=ID:TABLE]\n")},
        TCommandLineCase{.name = "help among files", .arguments = {QStringLiteral("{db}"), QStringLiteral("-h")}, .exitStatus = 0,
                         .output = QStringLiteral("Usage: kestrel")},
        TCommandLineCase{.name = "version", .arguments = {QStringLiteral("--version")}, .exitStatus = 0, .output = kVersion},
        TCommandLineCase{.name = "unknown option", .arguments = {QStringLiteral("{db}"), QStringLiteral("--frobnicate")},
                         .exitStatus = 2, .output = QStringLiteral("kestrel: unknown option \"--frobnicate\"; see kestrel --help")},
        TCommandLineCase{.name = "new SQLite file registered once and reused", .arguments = {QStringLiteral("{db}")}, .runs = 2,
                         .connections = 1, .selected = QStringLiteral("zoo.db"), .table = QStringLiteral("animals")},
        TCommandLineCase{.name = "registered path", .arguments = {QStringLiteral("{db}")}, .registeredBefore = true,
                         .connections = 1, .selected = QStringLiteral("My zoo"), .table = QStringLiteral("animals")},
        TCommandLineCase{.name = "SQL script", .arguments = {QStringLiteral("{sql}")}, .registeredBefore = true, .connections = 1,
                         .selected = QStringLiteral("My zoo"), .table = QStringLiteral("animals"), .queryText = kScript},
        TCommandLineCase{.name = "missing path", .arguments = {QStringLiteral("{dir}/typo.db")}, .windowStays = false,
                         .message = QStringLiteral("/typo.db does not exist.")},
        TCommandLineCase{.name = "text file named x.db", .arguments = {QStringLiteral("{textdb}")}, .windowStays = false,
                         .message = QStringLiteral("/x.db is neither a SQLite database nor an SQL script")},
        TCommandLineCase{.name = "two files at once", .arguments = {QStringLiteral("{db}"), QStringLiteral("{sql}")},
                         .connections = 1, .selected = QStringLiteral("zoo.db"), .table = QStringLiteral("animals"),
                         .queryText = kScript}),
    TCaseName());
} // namespace
