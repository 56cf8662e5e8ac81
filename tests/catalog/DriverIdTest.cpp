// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a connection's stored driver id, and a Qt driver's name, as an engine.
#include "catalog/DriverId.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// One parameter row: the test name suffix, the stored text, whether it should parse, and the
// engine and os-auth flag expected when it does.
struct TDriverIdCase {
  const char* name;
  const char* stored;
  bool known;
  TEngine engine;
  bool osAuth;
};

class DriverIdTest : public ::testing::TestWithParam<TDriverIdCase> {};

TEST_P(DriverIdTest, ReadsTheStoredText) {
  const TDriverIdCase& c = GetParam();
  const std::optional<TDriverId> driver = ParseDriverId(QString::fromUtf8(c.stored));
  ASSERT_EQ(driver.has_value(), c.known);
  // Unknown ids stop here, so the TEngine::MySql and false in their rows are never compared.
  if (!c.known) return;
  EXPECT_EQ(driver->engine, c.engine);
  EXPECT_EQ(driver->osAuth, c.osAuth);
  // What a new connection stores reads back as the same driver.
  const std::optional<TDriverId> again = ParseDriverId(StoredDriverId(c.engine, c.osAuth));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->engine, c.engine);
  EXPECT_EQ(again->osAuth, c.osAuth);
}

// Per these cases the engine word matches in any letter case, " os-auth" after MsSql sets osAuth
// in any case too, and a leading blank, an empty string or an unlisted engine such as "Oracle"
// gives no value.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverIdTest,
    ::testing::Values(TDriverIdCase{"mysql", "mysql", true, TEngine::MySql, false},
                      TDriverIdCase{"mysql_upper", "MYSQL", true, TEngine::MySql, false},
                      TDriverIdCase{"mysql_mixed", "MySQL", true, TEngine::MySql, false},
                      TDriverIdCase{"mssql", "MsSql", true, TEngine::MsSql, false},
                      TDriverIdCase{"mssql_upper", "MSSQL", true, TEngine::MsSql, false},
                      TDriverIdCase{"mssql_os_auth", "MsSql os-auth", true, TEngine::MsSql, true},
                      TDriverIdCase{"mssql_os_auth_upper", "MSSQL OS-AUTH", true, TEngine::MsSql, true},
                      TDriverIdCase{"sqlite", "SQLite", true, TEngine::Sqlite, false},
                      TDriverIdCase{"sqlite_lower", "sqlite", true, TEngine::Sqlite, false},
                      TDriverIdCase{"firebird", "IB", true, TEngine::Firebird, false},
                      TDriverIdCase{"firebird_lower", "ib", true, TEngine::Firebird, false},
                      TDriverIdCase{"postgres", "PostgreSQL", true, TEngine::Postgres, false},
                      TDriverIdCase{"postgres_lower", "postgresql", true, TEngine::Postgres, false},
                      TDriverIdCase{"unknown", "Oracle", false, TEngine::MySql, false},
                      TDriverIdCase{"blank_around", " mysql", false, TEngine::MySql, false},
                      TDriverIdCase{"empty", "", false, TEngine::MySql, false}),
    TCaseName());

TEST(DriverIdMessageTest, AnUnknownIdIsAnErrorThatNamesIt) {
  // The message is the fixed prefix followed by the id exactly as given.
  EXPECT_EQ(UnknownDriverIdMessage(QStringLiteral("Oracle")), QStringLiteral("Unknown driver id: Oracle"));
}

// Two Qt drivers map to MySql and two to MsSql; "qmysql" shows the name is matched without regard
// to case, and an unmapped or empty name gives an empty optional.
TEST(EngineOfQtDriverTest, EveryDriverOfAnEngine) {
  EXPECT_EQ(EngineOfQtDriver(u"QMARIADB"), TEngine::MySql);
  EXPECT_EQ(EngineOfQtDriver(u"qmysql"), TEngine::MySql);
  EXPECT_EQ(EngineOfQtDriver(u"QODBC"), TEngine::MsSql);
  EXPECT_EQ(EngineOfQtDriver(u"QTDS"), TEngine::MsSql);
  EXPECT_EQ(EngineOfQtDriver(u"QSQLITE"), TEngine::Sqlite);
  EXPECT_EQ(EngineOfQtDriver(u"QIBASE"), TEngine::Firebird);
  EXPECT_EQ(EngineOfQtDriver(u"QPSQL"), TEngine::Postgres);
  EXPECT_FALSE(EngineOfQtDriver(u"QOCI").has_value());
  EXPECT_FALSE(EngineOfQtDriver(u"").has_value());
}
} // namespace
