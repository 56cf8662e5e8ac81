// SPDX-License-Identifier: GPL-3.0-or-later
// Script texts of MySQL and SQLite on a catalog held in memory, and the SQL template files.
#include "CatalogTestSupport.h"
#include "foundation/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Checks MySQL and SQLite script text, and the SQL template files, on a hand-built catalog. The
// catalog has one table, orders, with columns id, note and total: id is flagged as the key column
// and total carries a description. It also has one primary index whose column list differs from
// the key flags. Tests switch dialect by changing driverId, and once also the runner's engine, so
// the same catalog serves both.
class TDbScriptsTextTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("mysql"), TEngine::MySql);
    db.tables = std::make_unique<TTableList>();
    db.tables->push_back(std::make_unique<TTable>(1, QString(), 0, 0, QString(), QStringLiteral("orders")));
    db.Columns = std::make_unique<TCatalogMap<TColumn>>();
    for (const char* name : {"id", "note", "total"}) {
      auto column = std::make_unique<TColumn>();
      column->table = QStringLiteral("orders");
      column->name = QString::fromLatin1(name);
      if (column->name == QLatin1String("id")) column->columnKey = QStringLiteral("PRI");
      if (column->name == QLatin1String("total")) column->Description = QStringLiteral("sum with VAT");
      db.Columns->Ensure(column->table).push_back(std::move(column));
    }
    db.indexes = std::make_unique<TCatalogMap<TIndex>>();
    auto key = std::make_unique<TIndex>();
    key->name = QStringLiteral("PRIMARY");
    // Differs from the column flags, so GetPKCsv returning id,year shows that it reads the index.
    key->columns = QStringLiteral("id,year");
    key->is_primaryKey = true;
    db.indexes->Ensure(QStringLiteral("orders")).push_back(std::move(key));
  }
  TTable& Orders() { return *db.GetTableByName(QStringLiteral("orders")); }
};

// MySQL values are escaped twice: each backslash is replaced by two, then each apostrophe is
// doubled. The C++ literal doubles every backslash again, so '\\\\' in the source is SQL '\\', one
// backslash.
TEST_F(TDbScriptsTextTest, MySqlValuesDoubleBackslashesAsWellAsApostrophes) {
  EXPECT_EQ(db.GetScriptInsertTable_duplApost(QStringLiteral("`a`")),
            QStringLiteral("replace(replace(`a`, '\\\\', '\\\\\\\\'), '''', '''''')"));
  // The key id is written and escaped like the other columns, selected again after the CONCAT, and
  // the filter is appended as given.
  EXPECT_EQ(db.GetScriptInsertTable(Orders(), QStringLiteral(" LIMIT 5"), nullptr, true),
            QStringLiteral("SELECT CONCAT('INSERT INTO `orders` (`id`, `note`, `total`) VALUES (', "
                           "case when `id` is null then 'null' else CONCAT('''', replace(replace(`id`, '\\\\', "
                           "'\\\\\\\\'), '''', ''''''), '''') end, ', ', "
                           "case when `note` is null then 'null' else CONCAT('''', replace(replace(`note`, '\\\\', "
                           "'\\\\\\\\'), '''', ''''''), '''') end, ', ', "
                           "case when `total` is null then 'null' else CONCAT('''', replace(replace(`total`, '\\\\', "
                           "'\\\\\\\\'), '''', ''''''), '''') end, ');'), `id` FROM `orders` LIMIT 5;"));
  // For SQLite only the apostrophes are doubled.
  db.driverId = QStringLiteral("SQLite");
  runner.SetEngine(TEngine::Sqlite);
  EXPECT_EQ(db.GetScriptInsertTable_duplApost(QStringLiteral("`a`")), QStringLiteral("replace(`a`, '''', '''''')"));
}

TEST_F(TDbScriptsTextTest, SmallTexts) {
  // On MySQL the description becomes a table COMMENT with apostrophes and backslashes doubled.
  EXPECT_EQ(db.GetSqlDescription(Orders(), QStringLiteral("it's \\ new")),
            QStringLiteral("ALTER TABLE `orders` COMMENT = 'it''s \\\\ new'"));
  EXPECT_EQ(db.GetScriptColumnGroupBy(QStringLiteral("orders"), QStringLiteral("note")),
            QStringLiteral("SELECT `note`, count(*) as quantity\r\nFROM `orders`\r\nGROUP BY `note`\r\nORDER BY `note` ASC"));
  EXPECT_EQ(db.GetPKCsv(Orders()), QStringLiteral("id,year"));
  // Names are trimmed. A column with a description gets it appended in parentheses with spaces
  // turned into underscores, and an unknown name passes through unchanged.
  EXPECT_EQ(db.ColumnsCsvAddDesc(Orders(), QStringLiteral(" total,note ,missing")),
            QStringLiteral("total (sum_with_VAT), note, missing"));
  db.driverId = QStringLiteral("SQLite");
  // For SQLite no description statement is produced.
  EXPECT_EQ(db.GetSqlDescription(Orders(), QStringLiteral("x")), QString());
}

// Backticks in the names are doubled, and the apostrophe in the date text is doubled, so neither
// can end its quoting early.
TEST_F(TDbScriptsTextTest, CountDownNamesAndDateAreQuoted) {
  const QString sql =
      db.getSqlCountDown(QStringLiteral("2024-03-10' x"), atDays, QStringLiteral("a`t"), QStringLiteral("e`v"), 7);
  EXPECT_TRUE(sql.contains(QStringLiteral("FROM `e``v` t    ")) && sql.contains(QStringLiteral("WHERE t.`a``t` >= d.dt")) &&
              sql.contains(QStringLiteral("SELECT DATE('2024-03-10'' x') - INTERVAL n day AS dt")))
      << sql.toStdString();
  // The offsets come from a fixed derived table of SELECT 0 to SELECT 29, whatever row count is
  // asked for, here 7.
  EXPECT_TRUE(sql.contains(QStringLiteral("  FROM (         SELECT 0 AS n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION "
                                          "ALL SELECT 3 UNION ALL         SELECT 4 UNION ALL")))
      << sql.toStdString();
  EXPECT_TRUE(sql.endsWith(QStringLiteral("     SELECT 28 UNION ALL SELECT 29      ) AS x    ) AS d    ORDER BY d1;        ")))
      << sql.toStdString();
}

// The first call writes the default text to a folder named after the upper-cased driver under app
// data and returns that text. The file gets a trailing line break.
TEST_F(TDbScriptsTextTest, SqlFileIsWrittenOnceAndKeepsTheUsersEdits) {
  db.driverId = QStringLiteral("SQLite");
  const QString path = AppDataPath() + QStringLiteral("/SQLITE/confirm.sql");
  EXPECT_EQ(db.SqlFile(QStringLiteral("confirm"), QStringLiteral("SELECT 1\r\nSELECT 2")),
            QStringLiteral("SELECT 1\r\nSELECT 2"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("SELECT 1\r\nSELECT 2\r\n"));
  file.close();
  // Overwriting with LF endings shows that later calls return the file content rather than the new
  // default. Line ends are turned into CR LF and the final one is dropped.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("edited\nline\n");
  file.close();
  EXPECT_EQ(db.SqlFile(QStringLiteral("confirm"), QStringLiteral("other")), QStringLiteral("edited\r\nline"));
}

// Slashes in the driver and in the template name are percent-encoded. Exactly one folder is
// therefore made directly under app data, and the file lands inside it.
TEST_F(TDbScriptsTextTest, SqlFileNamesNeverLeaveTheirFolder) {
  db.driverId = QStringLiteral("../my/sql");
  EXPECT_EQ(db.SqlFile(QStringLiteral("../../escape"), QStringLiteral("x")), QStringLiteral("x"));
  const QDir home(AppDataPath());
  const QStringList folders = home.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  ASSERT_EQ(folders.size(), 1) << folders.join(QLatin1Char(',')).toStdString();
  const QStringList files = QDir(home.filePath(folders[0])).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(files, QStringList{QStringLiteral("..%2F..%2Fescape.sql")});
  EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("../escape.sql"))));
}
} // namespace
