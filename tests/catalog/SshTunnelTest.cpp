// SPDX-License-Identifier: GPL-3.0-or-later
// Connections through an SSH tunnel, against the SSH and MariaDB test servers: each way of
// signing in, each failing step with its own message, the host-key questions, results and
// stored bytes the same as on a direct connection, Cancel through the tunnel, and an SSH
// server that stops in the middle of a statement.
#include "DbTestRecords.h"

#include "catalog/SshRoute.h"
#include "catalog/TDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"
#include "foundation/ssh/SshOptions.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "support/CaseName.h"
#include "support/SshTestServer.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

namespace {
using namespace std::chrono_literals;

// Reads the file SshKnownHostsFile names, or returns an empty string when it cannot be opened, so
// a missing file and an empty one compare alike.
QString KnownHostsText() {
  QFile file(SshKnownHostsFile());
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The first column of every row of a query on the live connection, joined.
QString TunnelRows(const QString& statement) {
  // Uses the shared sql query and closes it before returning, so the next SetText starts on a
  // closed query.
  sql.SetText(statement);
  sql.Open();
  QStringList rows;
  // Each row's cells are joined with '|' and the rows with newlines. For example, rows (1, a) and
  // (2, b) give "1|a\n2|b", and SELECT 40 + 2 gives "42".
  for (sql.First(); !sql.Eof(); sql.Next()) {
    QStringList cells;
    for (int c = 0; c < sql.FieldCount(); ++c) cells << sql.Fields(c).AsString();
    rows << cells.join(QLatin1Char('|'));
  }
  sql.Close();
  return rows.join(QLatin1Char('\n'));
}

// The message of dbConnect's failure, or empty when it connected.
QString ConnectError(TDb& record) {
  // Only ESqlError is caught; any other exception reaches the test unchanged.
  try {
    record.dbConnect();
  } catch (const ESqlError& error) {
    return error.Message();
  }
  return {};
}

// A record of the MariaDB test server through the SSH test server, signing in with its key;
// the host key is trusted.
std::unique_ptr<TDb> TrustedTunnelRecord(const TMariaDbTestServer& mariadb, const TSshTestServer& ssh) {
  // Trusting the host key first keeps the host-key question out of every test that builds its
  // record here.
  ssh.Trust(ssh.hostKey);
  std::unique_ptr<TDb> record = MariaDbRecord(mariadb, QStringLiteral("mysql"));
  record->ssh = ssh.KeySettings();
  return record;
}

// Adds scripted message boxes to the live-connection fixture.
class SshTunnelTest : public TLiveConnectionTest {
protected:
  // The boxes are installed on first use only, so every later call returns the same instance, and
  // tests that never call this leave the platform's boxes as they were.
  TScriptedMessageBoxes& Boxes() {
    if (boxes_ == nullptr) {
      auto boxes = std::make_unique<TScriptedMessageBoxes>();
      boxes_ = boxes.get();
      Platform().setMessageBoxes(std::move(boxes));
    }
    return *boxes_;
  }

private:
  TScriptedMessageBoxes* boxes_ = nullptr;
};

enum class TSignIn { Key, KeyWithPassphrase, Password };
struct TSignInCase {
  const char* name;
  TSignIn signIn;
};

class SshSignInTest : public SshTunnelTest, public ::testing::WithParamInterface<TSignInCase> {};

TEST_P(SshSignInTest, ConnectsAndRunsAStatementThroughTheTunnel) {
  KESTREL_REQUIRE_MARIADB(mariadb);
  KESTREL_REQUIRE_SSH(ssh);
  const std::unique_ptr<TDb> record = TrustedTunnelRecord(mariadb, ssh);
  // Key keeps KeySettings as it is. The passphrase case swaps in the protected key and its
  // passphrase. The password case needs a server that checks passwords and otherwise skips.
  switch (GetParam().signIn) {
    case TSignIn::Key: break;
    case TSignIn::KeyWithPassphrase:
      record->ssh.keyFile = ssh.passphraseKey;
      record->ssh.secret = ssh.passphrase;
      break;
    case TSignIn::Password:
      if (ssh.password.isEmpty()) GTEST_SKIP() << "the SSH test server checks passwords only when run as root";
      record->ssh.auth = TSshAuth::Password;
      record->ssh.secret = ssh.password;
      break;
  }
  ASSERT_EQ(ConnectError(*record), QString());
  EXPECT_EQ(TunnelRows(QStringLiteral("SELECT 40 + 2")), QStringLiteral("42"));
  // The driver talks to the tunnel's local end.
  EXPECT_EQ(dbConnection.Settings().hostName, QStringLiteral("127.0.0.1"));
  // A port other than the database's own shows the driver went to a forwarded local port.
  EXPECT_NE(dbConnection.Settings().port, mariadb.port);
  // No secret reaches the log.
  const QString log = ActivityLogText();
  EXPECT_FALSE(log.contains(ssh.passphrase));
  if (!ssh.password.isEmpty()) {
    EXPECT_FALSE(log.contains(ssh.password));
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, SshSignInTest,
                         ::testing::Values(TSignInCase{"Key", TSignIn::Key},
                                           TSignInCase{"KeyWithPassphrase", TSignIn::KeyWithPassphrase},
                                           TSignInCase{"Password", TSignIn::Password}),
                         TCaseName());

// Each fault changes exactly one thing in a record that would otherwise connect.
enum class TFault { StrangerKey, WrongPassphrase, WrongPassword, RefusedForward, NoSshHost };
struct TFaultCase {
  const char* name;
  TFault fault;
  const char* message;  // what the error names
};

class SshFailedStepTest : public SshTunnelTest, public ::testing::WithParamInterface<TFaultCase> {};

TEST_P(SshFailedStepTest, NamesTheStepThatFailed) {
  KESTREL_REQUIRE_MARIADB(mariadb);
  KESTREL_REQUIRE_SSH(ssh);
  const std::unique_ptr<TDb> record = TrustedTunnelRecord(mariadb, ssh);
  // StrangerKey signs in with a key the server turns down. RefusedForward keeps SSH working but
  // asks the SSH host to forward to port 1. NoSshHost points SSH itself at port 1.
  switch (GetParam().fault) {
    case TFault::StrangerKey: record->ssh.keyFile = ssh.strangerKey; break;
    case TFault::WrongPassphrase:
      record->ssh.keyFile = ssh.passphraseKey;
      record->ssh.secret = QStringLiteral("not-the-passphrase");
      break;
    case TFault::WrongPassword:
      record->ssh.auth = TSshAuth::Password;
      record->ssh.secret = QStringLiteral("not-the-password");
      break;
    case TFault::RefusedForward: record->hostIp = QStringLiteral("127.0.0.1:1"); break;  // nothing listens there
    case TFault::NoSshHost: {
      // A port nobody listens on.
      record->ssh.port = 1;
      break;
    }
  }
  // After any failure the connection must stay closed. The message must not contain either wrong
  // secret, both of which start with "not-the-pass".
  const QString error = ConnectError(*record);
  EXPECT_TRUE(error.contains(QLatin1String(GetParam().message))) << error.toStdString();
  EXPECT_FALSE(dbConnection.Connected());
  EXPECT_FALSE(error.contains(QStringLiteral("not-the-pass")));
}

// A wrong passphrase is reported as an unreadable key, not as a sign-in failure, while StrangerKey
// and WrongPassword share the sign-in message.
INSTANTIATE_TEST_SUITE_P(
    Steps, SshFailedStepTest,
    ::testing::Values(TFaultCase{"StrangerKey", TFault::StrangerKey, "SSH: signing in to"},
                      TFaultCase{"WrongPassphrase", TFault::WrongPassphrase, "cannot be read (missing, or a wrong passphrase)"},
                      TFaultCase{"WrongPassword", TFault::WrongPassword, "SSH: signing in to"},
                      TFaultCase{"RefusedForward", TFault::RefusedForward, "SSH: the SSH host cannot reach the database at 127.0.0.1:1"},
                      TFaultCase{"NoSshHost", TFault::NoSshHost, "cannot be reached"}),
    TCaseName());

// The key is not trusted here. After answering No, exactly one box showing a SHA256 fingerprint
// has appeared, connecting fails and known hosts stays empty. After answering Yes, a second box
// appears, one ed25519 line is added, and queries run.
TEST_F(SshTunnelTest, AnUnknownHostKeyIsAskedAboutNoConnectsNothingYesAddsOneLine) {
  KESTREL_REQUIRE_MARIADB(mariadb);
  KESTREL_REQUIRE_SSH(ssh);
  const std::unique_ptr<TDb> record = MariaDbRecord(mariadb, QStringLiteral("mysql"));
  record->ssh = ssh.KeySettings();

  Boxes().queueAnswer(mrNo);
  const QString refused = ConnectError(*record);
  EXPECT_TRUE(refused.contains(QStringLiteral("was not trusted"))) << refused.toStdString();
  EXPECT_FALSE(dbConnection.Connected());
  ASSERT_EQ(Boxes().shown.size(), 1);
  EXPECT_TRUE(Boxes().shown[0].text.contains(QStringLiteral("SHA256:")));
  EXPECT_TRUE(KnownHostsText().isEmpty());

  Boxes().queueAnswer(mrYes);
  ASSERT_EQ(ConnectError(*record), QString());
  EXPECT_EQ(Boxes().shown.size(), 2);
  const QStringList lines = KnownHostsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains(QStringLiteral("ssh-ed25519")));
  EXPECT_EQ(TunnelRows(QStringLiteral("SELECT 1")), QStringLiteral("1"));
}

TEST_F(SshTunnelTest, AChangedHostKeyIsRefusedNamingTheHostAndBothFingerprints) {
  KESTREL_REQUIRE_MARIADB(mariadb);
  KESTREL_REQUIRE_SSH(ssh);
  ssh.Trust(ssh.otherHostKey);
  const QString before = KnownHostsText();
  const std::unique_ptr<TDb> record = MariaDbRecord(mariadb, QStringLiteral("mysql"));
  record->ssh = ssh.KeySettings();
  const QString error = ConnectError(*record);
  EXPECT_TRUE(error.contains(QStringLiteral("has changed"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("[127.0.0.1]:") + QString::number(ssh.port)));
  EXPECT_EQ(error.count(QStringLiteral("SHA256:")), 2);
  EXPECT_FALSE(dbConnection.Connected());
  EXPECT_EQ(Boxes().shown.size(), 0);
  EXPECT_EQ(KnownHostsText(), before);
}

TEST_F(SshTunnelTest, RowsAndStoredBytesAreTheSameAsOnADirectConnection) {
  KESTREL_REQUIRE_MARIADB(mariadb);
  KESTREL_REQUIRE_SSH(ssh);
  ssh.Trust(ssh.hostKey);
  // The rows are written through the tunnel into a fresh database, then read again over
  // fresh.record's direct connection.
  TFreshMariaDb fresh(mariadb);
  const std::unique_ptr<TDb> tunnelled = MariaDbRecord(mariadb, fresh.name);
  tunnelled->ssh = ssh.KeySettings();
  ASSERT_EQ(ConnectError(*tunnelled), QString());
  sql.SetText(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, v LONGTEXT) CHARACTER SET utf8mb4"));
  sql.Execute();
  // A value larger than one channel packet, with text outside ASCII.
  const QString value = QString(QStringLiteral("žluťoučký kůň ")).repeated(20000);
  sql.SetText(QStringLiteral("INSERT INTO t VALUES (1, 'a'), (2, NULL), (3, ") + tunnelled->fValue(value) + QLatin1Char(')'));
  sql.Execute();
  // fValue quotes the text for the engine. The new value carries a quote and a backslash, which
  // must survive quoting as written.
  sql.SetText(QStringLiteral("UPDATE t SET v = ") + tunnelled->fValue(QStringLiteral("it's \\ new")) + QStringLiteral(" WHERE id = 1"));
  sql.Execute();
  const QString throughTunnel = TunnelRows(QStringLiteral("SELECT id, v, MD5(v) FROM t ORDER BY id"));

  ASSERT_EQ(ConnectError(*fresh.record), QString());
  EXPECT_EQ(dbConnection.Settings().port, mariadb.port);
  EXPECT_EQ(TunnelRows(QStringLiteral("SELECT id, v, MD5(v) FROM t ORDER BY id")), throughTunnel);
  EXPECT_EQ(TunnelRows(QStringLiteral("SELECT HEX(v) FROM t WHERE id = 1")), QString::fromLatin1(QByteArray("it's \\ new").toHex().toUpper()));
}

TEST_F(SshTunnelTest, CancelStopsASleepThroughTheTunnelWithinTwoSeconds) {
  KESTREL_REQUIRE_MARIADB(mariadb);
  KESTREL_REQUIRE_SSH(ssh);
  const std::unique_ptr<TDb> record = TrustedTunnelRecord(mariadb, ssh);
  ASSERT_EQ(ConnectError(*record), QString());
  std::chrono::steady_clock::time_point cancelledAt;
  // Waits until a statement is running, then 200 ms more, records the moment and sends Cancel. The
  // main thread's Open must throw ESqlCancelled in the meantime.
  std::thread canceller([&cancelledAt] {
    EXPECT_TRUE(WaitUntil([] { return dbConnection.RunningTask() != nullptr; }));
    std::this_thread::sleep_for(200ms);  // the statement is on the server
    cancelledAt = std::chrono::steady_clock::now();
    EXPECT_EQ(dbConnection.Cancel(), TCancelOutcome::Sent);
  });
  sql.SetText(QStringLiteral("select sleep(30)"));
  EXPECT_THROW(sql.Open(), ESqlCancelled);
  canceller.join();
  // Measured from the Cancel call, well below the 30 s the statement would sleep.
  EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, 2s);
  // The connection and its tunnel go on.
  EXPECT_EQ(TunnelRows(QStringLiteral("SELECT 7")), QStringLiteral("7"));
}

TEST_F(SshTunnelTest, TheDumpToolIsPointedAtTheTunnelTheConnectionUses) {
  KESTREL_REQUIRE_MARIADB(mariadb);
  KESTREL_REQUIRE_SSH(ssh);
  const std::unique_ptr<TDb> record = TrustedTunnelRecord(mariadb, ssh);
  ASSERT_EQ(ConnectError(*record), QString());
  // With a tunnel connected, the route's host and port are the local end the connection uses, and
  // the tunnel reports the database's real port. A record without ssh gives its own port and a
  // null tunnel.
  const TDbRoute route = RouteOf(*record);
  EXPECT_EQ(route.host, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(route.port, QString::number(dbConnection.Settings().port));
  ASSERT_TRUE(route.tunnel != nullptr);
  EXPECT_EQ(route.tunnel->TargetPort(), mariadb.port);
  // Without a tunnel the record's own address.
  const TDbRoute direct = RouteOf(*MariaDbRecord(mariadb, QStringLiteral("mysql")));
  EXPECT_EQ(direct.port, QString::number(mariadb.port));
  EXPECT_EQ(direct.tunnel, nullptr);
}

// An SSH server of the test's own, so that stopping it disturbs no other test.
class TPrivateSshServer {
public:
  // dir_ is a path named ssh inside the temporary holder. Group and others only gain search
  // permission on the holder; its other bits stay.
  TPrivateSshServer() : dir_(holder_.filePath(QStringLiteral("ssh"))) {
    // The server reads the authorized keys as the user it signs in.
    QFile::setPermissions(holder_.path(), QFile::permissions(holder_.path()) | QFileDevice::ExeOther | QFileDevice::ExeGroup);
  }
  // The stop runs in the destructor body, before holder_ is destroyed, so the script still finds
  // its directory. Its result is ignored.
  ~TPrivateSshServer() { Script(QStringLiteral("stop")); }
  TPrivateSshServer(const TPrivateSshServer&) = delete;
  TPrivateSshServer& operator=(const TPrivateSshServer&) = delete;

  // True only for exit code 0, so a script that cannot start or crashes also counts as failure.
  bool Script(const QString& command) const {
    return QProcess::execute(QStringLiteral(KESTREL_SOURCE_DIR "/scripts/ssh-test-server.sh"), {command, dir_}) == 0;
  }
  // The env file in dir_ is read into server only when start succeeded, through &&.
  bool Start() { return Script(QStringLiteral("start")) && TSshTestServer::FromEnvFile(dir_ + QStringLiteral("/env"), server); }

  TSshTestServer server;

private:
  // holder_ is declared before dir_, so it is built first and dir_'s initializer can use its path.
  QTemporaryDir holder_;
  QString dir_;
};

TEST_F(SshTunnelTest, AnSshServerStoppedDuringAStatementFailsItSoonAndTheNextQueryWorksOnceItIsBack) {
  KESTREL_REQUIRE_MARIADB(mariadb);
  KESTREL_REQUIRE_SSH(shared);  // the test command's server tells that sshd is installed
  TPrivateSshServer ssh;
  ASSERT_TRUE(ssh.Start());
  ssh.server.Trust(ssh.server.hostKey);
  const std::unique_ptr<TDb> record = MariaDbRecord(mariadb, QStringLiteral("mysql"));
  record->ssh = ssh.server.KeySettings();
  ASSERT_EQ(ConnectError(*record), QString());

  // Stops the private server while the statement runs. The statement must then fail with ESqlError
  // within 10 s rather than 30, and leave the connection closed.
  std::thread stopper([&ssh] {
    EXPECT_TRUE(WaitUntil([] { return dbConnection.RunningTask() != nullptr; }));
    ssh.Script(QStringLiteral("stop"));
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(TunnelRows(QStringLiteral("SELECT SLEEP(30)")), ESqlError);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_FALSE(dbConnection.Connected());

  // While the SSH host is down, connecting says so.
  EXPECT_TRUE(ConnectError(*record).contains(QStringLiteral("cannot be reached")));

  // After the restart, the same record must connect again and run queries.
  ASSERT_TRUE(ssh.Script(QStringLiteral("restart")));
  ASSERT_EQ(ConnectError(*record), QString());
  EXPECT_EQ(TunnelRows(QStringLiteral("SELECT 5")), QStringLiteral("5"));
}
} // namespace
