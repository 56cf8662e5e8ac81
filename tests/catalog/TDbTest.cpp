// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TDb.h"

#include "support/CaseName.h"
#include "support/TestEngine.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Tests the connection record TDb without a server: new-record defaults, splitting hostIp into
// host and port, engine detection from driverId, the readiness check, id generation, the driver
// parameter list, and the key=value connection-string format with its parser and reader. Most
// tests are case tables run in a loop, with the case name streamed into each failure message.
// Record builds a record holding the fields a connection needs, with user and password defaulting
// to non-empty values.
std::unique_ptr<TDb> Record(const QString& driverId, const QString& hostIp, const QString& database,
                            const QString& user = QStringLiteral("u"), const QString& password = QStringLiteral("p")) {
  auto db = std::make_unique<TDb>();
  db->driverId = driverId;
  db->hostIp = hostIp;
  db->database = database;
  db->user = user;
  db->password = password;
  return db;
}

// A new record is active (1), has both highlight flags off, and has no id until GenerateUniqueId
// runs.
TEST(TDbTest, NewRecordDefaults) {
  TDb db;
  EXPECT_EQ(db.active, 1);
  EXPECT_FALSE(db.highlightingTables);
  EXPECT_FALSE(db.highlightingFunctions);
  EXPECT_TRUE(db.id.isEmpty());
}

TEST(TDbTest, HostAndPortSplitting) {
  // hostIp is split at the first colon, and everything after it, further colons included, is the
  // port. With no colon the port defaults to 3306 whatever the engine. A colon with nothing after
  // it gives an empty port. The port is cut to 1000 characters.
  struct TCase { QString hostIp; QString host; QString port; } cases[] = {
      {"db.local", "db.local", "3306"},
      {"db.local:3307", "db.local", "3307"},
      {"h:1:2", "h", "1:2"},
      {":5", "", "5"},
      {"", "", "3306"},
      {"h:", "h", ""},
      {"h:" + QString(1200, QLatin1Char('9')), "h", QString(1000, QLatin1Char('9'))},
  };
  for (const auto& c : cases) {
    TDb db;
    db.hostIp = c.hostIp;
    EXPECT_EQ(db.GetHostName(), c.host) << c.hostIp.toStdString();
    EXPECT_EQ(db.GetHostPort(), c.port) << c.hostIp.toStdString();
  }
}

TEST(TDbTest, EngineTestsIgnoreLetterCase) {
  // Detection ignores letter case, and the os-auth suffix still counts as MS SQL. DriverCode
  // writes MSSQL in capitals but keeps other ids as given. An unknown id is none of the engines,
  // yet Engine() reports MySQL for it.
  struct TCase { QString id; bool mysql, mssql, osAuth, sqlite, ib; QString code; QString engine; } cases[] = {
      {"mysql", true, false, false, false, false, "mysql", "MYSQL"},
      {"MySQL", true, false, false, false, false, "MySQL", "MYSQL"},
      {"MsSql", false, true, false, false, false, "MSSQL", "MSSQL"},
      {"mssql", false, true, false, false, false, "MSSQL", "MSSQL"},
      {"MsSql os-auth", false, true, true, false, false, "MSSQL", "MSSQL"},
      {"MSSQL OS-AUTH", false, true, true, false, false, "MSSQL", "MSSQL"},
      {"mSsQl Os-AuTh", false, true, true, false, false, "MSSQL", "MSSQL"},
      {"SQLite", false, false, false, true, false, "SQLite", "SQLITE"},
      {"ib", false, false, false, false, true, "ib", "IB"},
      {"Oracle", false, false, false, false, false, "Oracle", "MYSQL"},
  };
  for (const auto& c : cases) {
    TDb db;
    db.driverId = c.id;
    const std::string id = c.id.toStdString();
    EXPECT_EQ(db.isMySql(), c.mysql) << id;
    EXPECT_EQ(db.isMsSql(), c.mssql) << id;
    EXPECT_EQ(db.isMsSqlWithOsAuth(), c.osAuth) << id;
    EXPECT_EQ(db.isSqLite(), c.sqlite) << id;
    EXPECT_EQ(db.isIB(), c.ib) << id;
    EXPECT_EQ(db.DriverCode(), c.code) << id;
    EXPECT_EQ(db.Engine(), TestEngine(c.engine)) << id;
  }
}

TEST(TDbTest, PreparedNeedsActiveHostDatabaseUserAndPassword) {
  // Prepared needs active to be exactly 1 and a non-empty host name, database, user and password.
  // A port alone does not count as a host.
  struct TCase { const char* name; int active; QString host, database, user, password; bool prepared; } cases[] = {
      {"complete", 1, "h:1", "d", "u", "p", true},
      {"inactive", 0, "h", "d", "u", "p", false},
      {"active 2", 2, "h", "d", "u", "p", false},
      {"no host", 1, "", "d", "u", "p", false},
      {"port only", 1, ":1433", "d", "u", "p", false},
      {"no database", 1, "h", "", "u", "p", false},
      {"no user", 1, "h", "d", "", "p", false},
      {"no password", 1, "h", "d", "u", "", false},
  };
  for (const auto& c : cases) {
    auto db = Record(QStringLiteral("mysql"), c.host, c.database, c.user, c.password);
    db->active = c.active;
    EXPECT_EQ(db->Prepared(), c.prepared) << c.name;
  }
  // For SQLite the host field holds the file name. With an empty password the record is not
  // prepared, and dbConnect returns false.
  auto sqlite = Record(QStringLiteral("SQLite"), QStringLiteral("x.db:1433"), QStringLiteral("/tmp/x.db"),
                       QStringLiteral("x.db"), QString());
  EXPECT_FALSE(sqlite->Prepared());
  EXPECT_FALSE(sqlite->dbConnect());
}

TEST(TDbTest, GenerateUniqueIdIsABracedUpperCaseGuid) {
  TDb db;
  db.GenerateUniqueId();
  // 38 characters: 32 upper-case hex digits, four hyphens and two braces. A second call replaces
  // the id with a different one.
  static const QRegularExpression guid(QStringLiteral(
      "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
  EXPECT_EQ(db.id.size(), 38);
  EXPECT_TRUE(guid.match(db.id).hasMatch()) << db.id.toStdString();
  const QString first = db.id;
  db.GenerateUniqueId();
  EXPECT_NE(db.id, first);
}

TEST(TDbTest, ExactParameterTextPerEngine) {
  // MySQL and MS SQL share one layout. OS authentication replaces user and password with
  // OSAuthent=Yes, and asMaster swaps the database for master. SQLite gives only driver and file.
  // IB has no port, encryption or character set. A missing port becomes 3306 here as well.
  struct TCase { const char* name; QString driverId; QString hostIp; QString database; bool asMaster; QString text; } cases[] = {
      {"MySQL", "mysql", "db.local:3307", "shop", false,
       "DriverID=mysql\r\nEncrypt=No\r\nServer=db.local\r\nPort=3307\r\nDatabase=shop\r\n"
       "User_Name=u\r\nPassword=p\r\nCharacterSet=UTF8"},
      {"MySQL without port", "MySQL", "db.local", "shop", false,
       "DriverID=MySQL\r\nEncrypt=No\r\nServer=db.local\r\nPort=3306\r\nDatabase=shop\r\n"
       "User_Name=u\r\nPassword=p\r\nCharacterSet=UTF8"},
      {"MS SQL", "MsSql", "sql01:1433", "erp", false,
       "DriverID=MSSQL\r\nEncrypt=No\r\nServer=sql01\r\nPort=1433\r\nDatabase=erp\r\n"
       "User_Name=u\r\nPassword=p\r\nCharacterSet=UTF8"},
      {"MS SQL without port", "MsSql", "sql01", "erp", false,
       "DriverID=MSSQL\r\nEncrypt=No\r\nServer=sql01\r\nPort=3306\r\nDatabase=erp\r\n"
       "User_Name=u\r\nPassword=p\r\nCharacterSet=UTF8"},
      {"MS SQL OS authentication", "MsSql os-auth", "sql01:1433", "erp", false,
       "DriverID=MSSQL\r\nEncrypt=No\r\nServer=sql01\r\nPort=1433\r\nDatabase=erp\r\n"
       "OSAuthent=Yes\r\nCharacterSet=UTF8"},
      {"MS SQL asMaster", "MsSql", "sql01:1433", "erp", true,
       "DriverID=MSSQL\r\nEncrypt=No\r\nServer=sql01\r\nPort=1433\r\nDatabase=master\r\n"
       "User_Name=u\r\nPassword=p\r\nCharacterSet=UTF8"},
      {"SQLite", "SQLite", "shop.db:1433", "/data/shop.db", false, "DriverID=SQLite\r\nDatabase=/data/shop.db"},
      {"Firebird", "IB", "fb.local:3050", "/var/lib/firebird/shop.fdb", false,
       "DriverID=IB\r\nServer=fb.local\r\nDatabase=/var/lib/firebird/shop.fdb\r\nUser_Name=u\r\nPassword=p"},
  };
  for (const auto& c : cases) {
    auto db = Record(c.driverId, c.hostIp, c.database);
    EXPECT_EQ(db->ConnectionParams(c.asMaster).join(QStringLiteral("\r\n")), c.text) << c.name;
  }
}

// One parser case: the input text, the key looked up and the value expected.
struct TConnStringCase {
  const char* name;
  QString text;
  QString key;
  QString expected;
};

// Lines may end in CR LF, LF or CR. A key matches only at the start of a line and in exact case.
// The value runs to the line end and may contain =. An absent key gives an empty string, and
// values are cut to 1000 characters.
TEST(TDbTest, ParseConnectionStringCases) {
  const QString longName(1500, QLatin1Char('n'));
  const TConnStringCase cases[] = {
      {"first line", "name=Shop\r\nuser=bob", "name", "Shop"},
      {"CR LF end", "name=Shop\r\nuser=bob\r\n", "user", "bob"},
      {"LF end", "name=Shop\nuser=bob\npassword=pw", "user", "bob"},
      {"CR end", "name=Shop\ruser=bob\rpassword=pw", "user", "bob"},
      {"last line without end", "name=Shop\r\nuser=bob", "user", "bob"},
      {"absent key", "name=Shop", "user", ""},
      {"empty value", "name=\r\nuser=bob", "name", ""},
      {"value with =", "password=a=b\r\n", "password", "a=b"},
      {"key inside a value is not a key", "name=my user=eve\r\nuser=bob", "user", "bob"},
      {"key inside a value only", "name=my user=eve", "user", ""},
      {"key as suffix of another key", "hostName=h\r\nName=x\r\nname=Shop", "name", "Shop"},
      {"case-sensitive key", "Name=Shop", "name", ""},
      {"1000-character cap", "name=" + longName + "\r\nuser=bob", "name", QString(1000, QLatin1Char('n'))},
      {"cap before the line end", "name=" + QString(999, QLatin1Char('a')) + "\r\nuser=b", "name", QString(999, QLatin1Char('a'))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDb::ParseConnectionString(c.text, c.key), c.expected) << c.name;
  }
}

// Keys are written in a fixed order, separated by CR LF, with no final line break. hostPort is
// always written, as 3306 when hostIp has no port.
TEST(TDbTest, ConnectionStringExportTextAndRoundTrip) {
  auto db = Record(QStringLiteral("mysql"), QStringLiteral("db.local:3307"), QStringLiteral("shop"),
                   QStringLiteral("bob"), QStringLiteral("s3cret"));
  db->name = QStringLiteral("Shop");
  db->id = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
  db->active = 0;
  EXPECT_EQ(db->ConnectionString(),
            QStringLiteral("name=Shop\r\nid={00000000-0000-0000-0000-000000000001}\r\nhostName=db.local\r\n"
                           "hostPort=3307\r\ndriverId=mysql\r\nuser=bob\r\npassword=s3cret\r\n"
                           "database=shop\r\nactive=0"));
  db->hostIp = QStringLiteral("db.local");
  EXPECT_TRUE(db->ConnectionString().contains(QStringLiteral("\r\nhostPort=3306\r\n")));

  // Assigne reads back every field except id, and clears fields whose key is missing from the
  // text. hostName and hostPort are joined into hostIp again.
  TDb copy;
  copy.id = QStringLiteral("{KEEP}");
  copy.depMask = QStringLiteral("*.sql");
  copy.depDirectory = QStringLiteral("/home/x");
  copy.Assigne(db->ConnectionString());
  EXPECT_EQ(copy.name, QStringLiteral("Shop"));
  EXPECT_EQ(copy.hostIp, QStringLiteral("db.local:3306"));
  EXPECT_EQ(copy.driverId, QStringLiteral("mysql"));
  EXPECT_EQ(copy.user, QStringLiteral("bob"));
  EXPECT_EQ(copy.password, QStringLiteral("s3cret"));
  EXPECT_EQ(copy.database, QStringLiteral("shop"));
  EXPECT_EQ(copy.active, 0);
  EXPECT_EQ(copy.id, QStringLiteral("{KEEP}"));   // the id is not taken over
  EXPECT_EQ(copy.depMask, QString());             // absent keys clear their fields
  EXPECT_EQ(copy.depDirectory, QString());
}

struct TPasswordLineCase {
  const char* name;
  QString driverId;
  QString password;
  QString expectedLine;
};

// Parameterised over engines. The password line appears exactly once. The stored placeholders for
// SQLite and for MS SQL with OS login are written as an empty value, while a plain MS SQL password
// made of asterisks is kept.
class TDbConnectionStringPassword : public ::testing::TestWithParam<TPasswordLineCase> {};

TEST_P(TDbConnectionStringPassword, WritesOnlyARealPassword) {
  const TPasswordLineCase& c = GetParam();
  auto db = Record(c.driverId, QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("u"), c.password);
  const QStringList lines = db->ConnectionString().split(QStringLiteral("\r\n"));
  EXPECT_TRUE(lines.contains(c.expectedLine)) << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^password="))).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TDbConnectionStringPassword,
    ::testing::Values(TPasswordLineCase{"SQLite placeholder", "SQLite", "*", "password="},
                      TPasswordLineCase{"OS login placeholder", "MsSql OS-Auth", "********", "password="},
                      TPasswordLineCase{"MySQL password", "mysql", "s3cret", "password=s3cret"},
                      TPasswordLineCase{"MS SQL password", "MsSql", "********", "password=********"}),
    TCaseName());

// Reading accepts LF-only lines, and a value may hold spaces and =. active=1x reads as 1 and
// active=on as 0. When host and port are both missing, hostIp is rebuilt from two empty parts as a
// lone colon.
TEST(TDbTest, AssigneReadsLinesEndedByLineFeedAndDependencyKeys) {
  TDb db;
  db.Assigne(QStringLiteral("name=N\nhostName=h\nhostPort=1\nuser=my name=x\nactive=1x\n"
                            "depMask=*.xml\ndepDirectory=/src\n"));
  EXPECT_EQ(db.name, QStringLiteral("N"));
  EXPECT_EQ(db.hostIp, QStringLiteral("h:1"));
  EXPECT_EQ(db.user, QStringLiteral("my name=x"));
  EXPECT_EQ(db.active, 1);
  EXPECT_EQ(db.depMask, QStringLiteral("*.xml"));
  EXPECT_EQ(db.depDirectory, QStringLiteral("/src"));
  db.Assigne(QStringLiteral("name=N\r\nactive=on"));
  EXPECT_EQ(db.active, 0);
  EXPECT_EQ(db.hostIp, QStringLiteral(":"));
}
} // namespace
