// SPDX-License-Identifier: GPL-3.0-or-later
// PostgreSQL's client programs: their argument lists, connection strings and the private
// password file, as exact text.
#include "maintenance/PostgresTools.h"
#include "support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
// Checks the helpers that build PostgreSQL client calls. Connection strings single-quote and
// escape every value, and password-file lines escape colons and backslashes. It also checks the
// pg_dump and pg_restore argument lists, the missing-tool message, and TPgPassFile. TPgPassFile
// writes an owner-only file in an owner-only folder and removes both when it goes out of scope.
// Each TConnInfoCase pairs a database name with its expected connection string and a password with
// its expected file line.
struct TConnInfoCase {
  const char* name;
  const char* database;
  const char* password;
  const char* connInfo;
  const char* passLine;
};

class PostgresConnInfoTest : public ::testing::TestWithParam<TConnInfoCase> {};

// Host, port, user and SSL mode are fixed, so only the database name and password vary per case.
TEST_P(PostgresConnInfoTest, ValuesStayValues) {
  const TConnInfoCase& c = GetParam();
  EXPECT_EQ(PostgresConnInfo(QStringLiteral("db.local"), QStringLiteral("5433"), QStringLiteral("ann"), QString::fromUtf8(c.database),
                             QStringLiteral("prefer")),
            QString::fromUtf8(c.connInfo));
  EXPECT_EQ(PgPassLine(QString::fromUtf8(c.password)), QString::fromUtf8(c.passLine));
}

// In the second case the quote and backslash are backslash-escaped, so the value cannot end its
// quotes early. In the third the leading dash stays inside dbname and never reads as an option.
const TConnInfoCase kConnInfoCases[] = {
    {"plain", "shop", "s3cret", "host='db.local' port='5433' user='ann' dbname='shop' sslmode='prefer'", "*:*:*:*:s3cret"},
    {"a name that reads as options", "x' host='evil", "a:b\\c",
     "host='db.local' port='5433' user='ann' dbname='x\\' host=\\'evil' sslmode='prefer'", "*:*:*:*:a\\:b\\\\c"},
    {"a name that starts with a dash", "--help", "p w", "host='db.local' port='5433' user='ann' dbname='--help' sslmode='prefer'",
     "*:*:*:*:p w"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PostgresConnInfoTest, ::testing::ValuesIn(kConnInfoCases), TCaseName());

TEST(PostgresToolsTest, ArgumentsNeverHoldThePasswordAndNeverAsk) {
  const QString info = QStringLiteral("host='h' dbname='d'");
  // --no-password makes the tool fail instead of prompting, and the connection string is a single
  // --dbname argument.
  EXPECT_EQ(PgDumpArguments(info), (QStringList{"--format=custom", "--no-password", "--dbname=host='h' dbname='d'"}));
  // pg_restore gets --clean, --if-exists and --single-transaction, with the archive path last.
  EXPECT_EQ(PgRestoreArguments(info, QStringLiteral("/b/2024 01 05/shop.dump")),
            (QStringList{"--clean", "--if-exists", "--single-transaction", "--no-password", "--dbname=host='h' dbname='d'",
                         "/b/2024 01 05/shop.dump"}));
  EXPECT_EQ(PostgresToolMissingText(QStringLiteral("pg_dump")),
            QStringLiteral("pg_dump was not found. Please install the PostgreSQL client tools (postgresql-client) or add pg_dump to PATH."));
}

TEST(PostgresToolsTest, ThePasswordFileIsPrivateAndGoesWithItsFolder) {
  QString folder;
  {
    // The inner scope ends the object's life, so the checks after it see the file and folder
    // removed.
    const TPgPassFile pass(QStringLiteral("s3:cret"));
    ASSERT_TRUE(pass.Ok());
    folder = QFileInfo(pass.Path()).absolutePath();
    EXPECT_EQ(pass.Environment(), QStringLiteral("PGPASSFILE=") + pass.Path());
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(pass.Path().toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder.toStdString()).permissions(), fs::perms::owner_all);
    QFile file(pass.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("*:*:*:*:s3\\:cret\n"));
  }
  EXPECT_FALSE(QFileInfo::exists(folder));
  // A line break would split the single wildcard line, so Ok is false.
  EXPECT_FALSE(TPgPassFile(QStringLiteral("two\nlines")).Ok()) << "a password file cannot hold a line break";
}
} // namespace
