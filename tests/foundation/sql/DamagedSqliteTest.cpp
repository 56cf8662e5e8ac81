// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged SQLite file — cut short, pages overwritten with garbage, or a text file with a
// database's name — gives one clear error on connecting or on the first read, never a crash.
#include "../../support/CaseName.h"
#include "SqlTestSupport.h"

#include <QFile>
#include <functional>
#include <sqlite3.h>

namespace {
// A database of many pages: one table with a few hundred rows of text.
void WriteDatabase(const QString& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  const int rc = sqlite3_exec(db,
                              "PRAGMA page_size = 1024; CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                              "INSERT INTO t SELECT i, printf('row %04d of the damaged database', i) FROM n;",
                              nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK);
}

struct DamageCase {
  const char* name;
  std::function<void(QFile& file)> damage;
};

class DamagedSqliteTest : public TSqlTestBase, public ::testing::WithParamInterface<DamageCase> {
protected:
  QTemporaryDir dir_;
};

TEST_P(DamagedSqliteTest, GivesOneClearErrorAndNoCrash) {
  const QString path = dir_.filePath(QStringLiteral("shop.db"));
  WriteDatabase(path);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    GetParam().damage(file);
  }
  TConnectionSettings s;
  s.qtDriver = QStringLiteral("QSQLITE");
  s.databaseName = path;
  QString error;
  if (!connection_.Open(s, &error)) {
    EXPECT_FALSE(error.isEmpty());
    return;
  }
  boxes_->queueAnswer(mrNo);
  runner_.SetText(QStringLiteral("SELECT count(*), max(v) FROM t"));
  try {
    runner_.Open();
    ADD_FAILURE() << "the damaged file was read as if whole: " << runner_.Fields(0).AsString().toStdString();
  } catch (const ESqlError& e) {
    const QString message = e.Message();
    EXPECT_TRUE(message.contains(QLatin1String("SQLite"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("not a database")) || message.contains(QLatin1String("malformed")))
        << message.toStdString();
  }
  EXPECT_LE(boxes_->shown.size(), 1);
  // The connection stays usable for the next statement, which fails or runs cleanly.
  runner_.SetText(QStringLiteral("SELECT 1"));
  EXPECT_NO_THROW(runner_.Open());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSqliteTest,
    ::testing::Values(DamageCase{"CutShort", [](QFile& f) { ASSERT_TRUE(f.resize(f.size() / 3)); }},
                      DamageCase{"GarbagePages",
                                 [](QFile& f) {
                                   ASSERT_TRUE(f.seek(1024));
                                   f.write(QByteArray(f.size() - 1024, '\xA5'));
                                 }},
                      DamageCase{"TextFile",
                                 [](QFile& f) {
                                   ASSERT_TRUE(f.resize(0));
                                   f.write("These are my notes, not a database.\n");
                                 }}),
    TCaseName());
} // namespace
