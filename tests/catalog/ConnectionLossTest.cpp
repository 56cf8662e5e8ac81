// SPDX-License-Identifier: GPL-3.0-or-later
// A server that stops in the middle of a statement: the statement fails with the lost
// connection, the log says so, nothing crashes, and once the server is back the next
// action connects again and runs.
#include "DbTestRecords.h"

#include "catalog/TDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"
#include "support/MariaDbTestServer.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <thread>

namespace {

// A MariaDB server of the test's own, so that stopping it disturbs no other test.
class TPrivateMariaDb {
public:
  TPrivateMariaDb() : dir_(dir_holder_.filePath(QStringLiteral("server"))) {}
  ~TPrivateMariaDb() { Script(QStringLiteral("stop")); }
  TPrivateMariaDb(const TPrivateMariaDb&) = delete;
  TPrivateMariaDb& operator=(const TPrivateMariaDb&) = delete;

  bool Script(const QString& command) const {
    return QProcess::execute(QStringLiteral(KESTREL_SOURCE_DIR "/scripts/mariadb-test-server.sh"), {command, dir_}) == 0;
  }
  // Starts the server and reads its address; false when it could not start.
  bool Start() {
    if (!Script(QStringLiteral("start"))) return false;
    QFile env(dir_ + QStringLiteral("/env"));
    if (!env.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : env.readAll().split('\n')) {
      const QString text = QString::fromUtf8(line).remove(QStringLiteral("export "));
      const QString key = text.section(QLatin1Char('='), 0, 0);
      const QString value = text.section(QLatin1Char('='), 1);
      if (key == QLatin1String("KESTREL_TEST_MARIADB_HOST")) server.host = value;
      if (key == QLatin1String("KESTREL_TEST_MARIADB_PORT")) server.port = value.toInt();
      if (key == QLatin1String("KESTREL_TEST_MARIADB_USER")) server.user = value;
      if (key == QLatin1String("KESTREL_TEST_MARIADB_PASSWORD")) server.password = value;
    }
    return server.port > 0;
  }

  TMariaDbTestServer server;

private:
  QTemporaryDir dir_holder_;
  QString dir_;
};

class ConnectionLossTest : public TLiveConnectionTest {};
} // namespace

TEST_F(ConnectionLossTest, AServerStoppedDuringAStatementIsReportedAndTheNextActionReconnects) {
  KESTREL_REQUIRE_MARIADB(shared);  // the test command's server tells that MariaDB is installed
  TPrivateMariaDb mariadb;
  ASSERT_TRUE(mariadb.Start());
  const std::unique_ptr<TDb> record = MariaDbRecord(mariadb.server, QStringLiteral("mysql"));
  ASSERT_TRUE(record->dbConnect());

  std::thread stopper([&mariadb] {
    // Stopped once the statement is on its way: sent or about to be, the connection is lost.
    EXPECT_TRUE(WaitUntil([] { return dbConnection.RunningTask() != nullptr; }));
    mariadb.Script(QStringLiteral("stop"));
  });
  sql.SetText(QStringLiteral("SELECT SLEEP(30)"));
  EXPECT_THROW(sql.Open(), ESqlConnectionLost);
  stopper.join();
  EXPECT_FALSE(dbConnection.Connected());
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("The connection to the server was lost")));

  // While the server is down, the next action fails with a clear error and no crash.
  EXPECT_THROW(record->dbConnect(), ESqlError);

  ASSERT_TRUE(mariadb.Script(QStringLiteral("restart")));
  ASSERT_TRUE(record->dbConnect());
  sql.SetText(QStringLiteral("SELECT 1"));
  sql.Open();
  EXPECT_EQ(sql.Fields(0).AsInteger(), 1);
}
