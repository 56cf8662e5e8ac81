// SPDX-License-Identifier: GPL-3.0-or-later
// Two windows saving one configuration file: the later save keeps the other's new
// connection, a deleted connection stays deleted, and the file is whole every time.
#include "catalog/connlist/ConnectionMerge.h"

#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/NewConnectionRecord.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/config/TMConf.h"
#include "foundation/files/Files.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The name under which the child routine runs. The test passes it to ChildArguments so that the
// test executable itself starts as a child.
const QString kAddConnection = QStringLiteral("add-connection");

// One window's life in short: loads the list, waits for the start signal (a file), adds
// one connection and saves.
int AddConnectionChild(const QStringList& arguments) {
  // The arguments are the configuration file, the start-signal file and the connection name. Exit
  // codes 2, 3 and 4 tell apart bad arguments, a failed load and a wait that ran out, so the
  // parent's exit-code check shows which step failed.
  if (arguments.size() != 3) return 2;
  const QString& confFile = arguments.at(0);
  const QString& goFile = arguments.at(1);
  const QString& name = arguments.at(2);
  TMConf store(confFile);
  store.SetPrivate(true);
  if (!store.Load()) return 3;
  TDbList registry;
  TConnectionList list(registry, store);
  // The list is loaded before waiting, so both children hold the file as it was before either of
  // them saves. That is what makes their saves overlap.
  list.Load();
  // Polls for the start file for up to 10000 ms, yielding between checks instead of sleeping, so
  // both children leave the wait as close together as possible.
  const QDeadlineTimer deadline(10000);
  while (!QFile::exists(goFile)) {
    if (deadline.hasExpired()) return 4;
    QThread::yieldCurrentThread();
  }
  auto db = NewConnectionRecord(TNewConnectionKind::Sqlite, QDir::temp().filePath(name + QStringLiteral(".db")));
  db->name = name;
  // No explicit save follows: the tests read the new connection from the file right after
  // AddConnection, so that call saves.
  list.AddConnection(std::move(db));
  return 0;
}
// Pairs the name with the routine, so that ChildArguments(kAddConnection, ...) runs
// AddConnectionChild in the child process.
const TChildRoutine kAddConnectionChild(kAddConnection, AddConnectionChild);

class ConnectionMergeTest : public ::testing::Test {
protected:
  // Scripted message boxes answer the delete confirmation. The file lies in the test's
  // application-data folder.
  void SetUp() override {
    auto b = std::make_unique<TScriptedMessageBoxes>();
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
    confFile = QDir(AppDataPath()).filePath(QStringLiteral("kestrel.ini"));
  }

  // A window on the file: its own store and list.
  struct TWindow {
    // Members are initialised in declaration order (store, registry, list), so the store and
    // registry exist when the list is built on them. The store is loaded before the list reads it.
    explicit TWindow(const QString& file) : store(file), list(registry, store) {
      store.Load();
      list.Load();
    }
    TDb* Add(const QString& name) {
      auto db = NewConnectionRecord(TNewConnectionKind::Sqlite, QDir::temp().filePath(name + QStringLiteral(".db")));
      db->name = name;
      return list.AddConnection(std::move(db));
    }
    TMConf store;
    TDbList registry;
    TConnectionList list;
  };

  // The names the file holds now, in row order; the file is read by a fresh store.
  QStringList SavedNames() const {
    // A fresh store and registry read the file, so neither window's in-memory state can hide what
    // the file holds.
    TMConf store(confFile);
    EXPECT_TRUE(store.Load());
    TDbList registry;
    registry.LoadFromConf(store);
    QStringList names;
    for (int row = 1; row <= registry.Count(); ++row) names << registry.ByRow(row)->name;
    return names;
  }

  QString confFile;
  TScriptedMessageBoxes* boxes = nullptr;
};

TEST_F(ConnectionMergeTest, TheLaterSaveKeepsTheOthersNewConnection) {
  TWindow first(confFile);
  TWindow second(confFile);
  first.Add(QStringLiteral("alpha"));
  second.Add(QStringLiteral("beta"));
  // The second window did not know "alpha" when it saved "beta". Its save still keeps "alpha" from
  // the file, after its own row.
  EXPECT_EQ(SavedNames(), QStringList({QStringLiteral("beta"), QStringLiteral("alpha")}));
  // Saves of any kind keep it: a setting of the first window, a sort of its list.
  first.store.SetString(QStringLiteral("Directory"), QStringLiteral("Backup dir"), QStringLiteral("/tmp"));
  first.store.Save();
  // The sort is also a save. The file then holds both names in the sorted order even though the
  // first window never loaded "beta".
  first.list.SortByColumn(1);
  EXPECT_EQ(SavedNames(), QStringList({QStringLiteral("alpha"), QStringLiteral("beta")}));
  EXPECT_EQ(first.registry.Count(), 1) << "the window's own list is not changed under it";
}

TEST_F(ConnectionMergeTest, AConnectionDeletedHereIsNotTakenBackFromTheFile) {
  {
    TWindow earlier(confFile);
    earlier.Add(QStringLiteral("old"));
    earlier.Add(QStringLiteral("kept"));
  }
  TWindow window(confFile);
  // Row 1 is "old", the first connection the earlier window added.
  window.list.SelectRow(window.list.RowOfId(window.registry.ByRow(1)->id));
  // Answers the delete confirmation with Yes.
  boxes->queueAnswer(mrYes);
  ASSERT_TRUE(window.list.DeleteRecord());
  EXPECT_EQ(SavedNames(), QStringList({QStringLiteral("kept")}));
  // The file still held "old" before this save; the expected names show the merge does not bring
  // it back.
  window.Add(QStringLiteral("new"));
  EXPECT_EQ(SavedNames(), QStringList({QStringLiteral("kept"), QStringLiteral("new")}));
}

TEST_F(ConnectionMergeTest, TwoProcessesAddingAtOnceBothKeepTheirConnection) {
  const QString program = QCoreApplication::applicationFilePath();
  // Twenty rounds make it likely that the two saves really overlap at least once. Each round
  // starts from a removed file and one existing connection.
  for (int round = 0; round < 20; ++round) {
    QFile::remove(confFile);
    // Each round has its own start file, so a file left from an earlier round cannot release the
    // children early.
    const QString goFile = QDir(AppDataPath()).filePath(QStringLiteral("go") + QString::number(round));
    {
      // The scope ends the window before the children start, so only the two children touch the
      // file during the race.
      TWindow earlier(confFile);
      earlier.Add(QStringLiteral("existing"));
    }
    QProcess a;
    QProcess b;
    a.start(program, ChildArguments(kAddConnection, {confFile, goFile, QStringLiteral("from A")}));
    b.start(program, ChildArguments(kAddConnection, {confFile, goFile, QStringLiteral("from B")}));
    // Both children must be running and waiting before the start file appears, so they leave the
    // wait together.
    ASSERT_TRUE(a.waitForStarted() && b.waitForStarted());
    QFile go(goFile);
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    // Each child gets 30 seconds; the round number in the message locates a failing round.
    ASSERT_TRUE(a.waitForFinished(30000) && b.waitForFinished(30000)) << "round " << round;
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    QStringList names = SavedNames();
    // Sorted, because which child saves last changes from round to round.
    names.sort();
    ASSERT_EQ(names, QStringList({QStringLiteral("existing"), QStringLiteral("from A"), QStringLiteral("from B")}))
        << "round " << round;
  }
}
} // namespace
