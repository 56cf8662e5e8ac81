// SPDX-License-Identifier: GPL-3.0-or-later
// A SQLite database locked by another process: a short lock is waited out, a long one ends
// the statement with SQLite's "database is locked" and leaves the table as it was.
#include "SqlTestSupport.h"
#include "foundation/sql/StatementWait.h"

#include <QFile>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
// Another process that holds an exclusive lock on the database from the moment Lock()
// returns until Release(); the two talk through pipes.
class TLockingProcess {
public:
  explicit TLockingProcess(const QString& path) : path_(QFile::encodeName(path)) {}
  ~TLockingProcess() {
    if (pid_ > 0) {
      Release();
      waitpid(pid_, nullptr, 0);
    }
  }
  TLockingProcess(const TLockingProcess&) = delete;
  TLockingProcess& operator=(const TLockingProcess&) = delete;

  // True once the other process holds the lock.
  bool Lock() {
    if (pipe(toChild_) != 0 || pipe(toParent_) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) RunChild();
    close(toChild_[0]);
    close(toParent_[1]);
    char c = 0;
    return pid_ > 0 && read(toParent_[0], &c, 1) == 1 && c == 'L';
  }
  // Tells the other process to let go; true once it has.
  bool Release() {
    if (released_) return true;
    released_ = true;
    const char c = 'x';
    if (write(toChild_[1], &c, 1) != 1) return false;
    char answer = 0;
    return read(toParent_[0], &answer, 1) == 1 && answer == 'R';
  }

private:
  [[noreturn]] void RunChild() {
    close(toChild_[1]);
    close(toParent_[0]);
    sqlite3* db = nullptr;
    char c = sqlite3_open(path_.constData(), &db) == SQLITE_OK &&
                     sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK
                 ? 'L'
                 : 'E';
    if (write(toParent_[1], &c, 1) == 1 && c == 'L' && read(toChild_[0], &c, 1) == 1) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    c = 'R';
    (void)!write(toParent_[1], &c, 1);
    _exit(0);
  }

  QByteArray path_;
  pid_t pid_ = -1;
  int toChild_[2] = {-1, -1};
  int toParent_[2] = {-1, -1};
  bool released_ = false;
};

class LockedSqliteTest : public TSqliteTest {
protected:
  void SetUp() override {
    TSqliteTest::SetUp();
    Exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
    Exec(QStringLiteral("INSERT INTO t VALUES (1, 'stored')"));
  }
  QString Path() const { return dir_.filePath(QStringLiteral("test.db")); }
};

TEST_F(LockedSqliteTest, AShortLockIsWaitedOut) {
  TLockingProcess other(Path());
  ASSERT_TRUE(other.Lock());
  // The other process lets go once the statement is on its way (it then waits for the lock).
  std::thread releaser([&] {
    while (!StatementRunning()) std::this_thread::yield();
    other.Release();
  });
  runner_.SetText(QStringLiteral("UPDATE t SET v = 'changed' WHERE id = 1"));
  EXPECT_NO_THROW(runner_.ExecSQL());
  releaser.join();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT v FROM t WHERE id = 1")), QStringLiteral("changed"));
}

TEST_F(LockedSqliteTest, ALongLockEndsTheStatementAndChangesNothing) {
  TLockingProcess other(Path());
  ASSERT_TRUE(other.Lock());
  boxes_->queueAnswer(mrNo);
  runner_.SetText(QStringLiteral("UPDATE t SET v = 'changed' WHERE id = 1"));
  try {
    runner_.ExecSQL();
    ADD_FAILURE() << "the statement ran on a locked database";
  } catch (const ESqlError& e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String("database is locked"))) << e.Message().toStdString();
  }
  ASSERT_TRUE(other.Release());
  runner_.SetText(QStringLiteral("SELECT v FROM t WHERE id = 1"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsString(), QStringLiteral("stored"));
}
} // namespace
