// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite's table rebuild on a real file, where the connection's own state differs from what
// the connection record says, and where other schema objects name the table.
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/schema/SqliteRebuild.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class SqliteRebuildTest : public TLiveConnectionTest {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("rebuild.db")));
    RunOrFail(*db, QStringLiteral("CREATE TABLE parents (id INTEGER PRIMARY KEY, size INTEGER)"));
    RunOrFail(*db, QStringLiteral("CREATE TABLE kids (pid INTEGER REFERENCES parents (id) ON DELETE CASCADE, name TEXT)"));
    RunOrFail(*db, QStringLiteral("CREATE VIEW big_parents AS SELECT id FROM parents WHERE size > 1"));
    RunOrFail(*db, QStringLiteral("INSERT INTO parents VALUES (1, 1), (2, 2)"));
    RunOrFail(*db, QStringLiteral("INSERT INTO kids VALUES (1, 'a'), (2, 'b'), (2, 'c')"));
  }
  QString Column0(const char* query) { return FirstColumn(*db, QString::fromLatin1(query)); }
  // Gives a column of a table another type by a rebuild; the rebuild's problem, empty when made.
  QString ChangeType(const QString& table, const QString& column, const QString& type) {
    TSqliteTableChange change;
    change.column = TSqliteColumnChange{column, type, true, QString()};
    const TSqliteRebuild rebuild = SqliteRebuildScript(*db, table, change);
    EXPECT_EQ(rebuild.problem, QString());
    return RunSqliteRebuild(*db, rebuild.script);
  }
  QString ChangeSizeToReal() { return ChangeType(QStringLiteral("parents"), QStringLiteral("size"), QStringLiteral("REAL")); }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

// Foreign keys switched on in the connection itself (a query tab can do that) while the
// record says off: dropping the old table must not cascade into the child rows.
TEST_F(SqliteRebuildTest, ForeignKeysOnInTheConnectionKeepTheChildRows) {
  ASSERT_FALSE(db->sqliteForeignKeys);
  RunOrFail(*db, QStringLiteral("DROP VIEW big_parents"));  // only the keys matter here
  RunOrFail(*db, QStringLiteral("PRAGMA foreign_keys = ON"));
  ASSERT_EQ(Column0("PRAGMA foreign_keys"), QStringLiteral("1"));
  EXPECT_EQ(ChangeSizeToReal(), QString());
  EXPECT_EQ(Column0("SELECT type FROM pragma_table_info('parents') WHERE name = 'size'"), QStringLiteral("REAL"));
  EXPECT_EQ(Column0("SELECT count(*) FROM kids"), QStringLiteral("3"));
  EXPECT_EQ(Column0("PRAGMA foreign_keys"), QStringLiteral("1"));  // as the connection had it
}

// A view naming the table does not stop the rename of the rebuilt table, and still works.
TEST_F(SqliteRebuildTest, AViewOnTheTableSurvivesTheRebuild) {
  EXPECT_EQ(ChangeSizeToReal(), QString());
  EXPECT_EQ(Column0("SELECT group_concat(id) FROM big_parents"), QStringLiteral("2"));
  EXPECT_EQ(Column0("SELECT count(*) FROM parents"), QStringLiteral("2"));
  EXPECT_EQ(Column0("PRAGMA legacy_alter_table"), QStringLiteral("0"));
}
// A trigger keeps the table's name as it was typed; the rebuild makes it again all the same.
TEST_F(SqliteRebuildTest, ATriggerNamingTheTableInOtherLettersSurvives) {
  RunOrFail(*db, QStringLiteral("CREATE TRIGGER sized AFTER UPDATE ON PARENTS BEGIN SELECT 1; END"));
  EXPECT_EQ(ChangeSizeToReal(), QString());
  EXPECT_EQ(Column0("SELECT name FROM sqlite_master WHERE type = 'trigger'"), QStringLiteral("sized"));
}

// A row that broke a key before (SQLite leaves keys unchecked by default) does not stop a
// rebuild; a key the rebuild breaks does, and nothing is changed.
TEST_F(SqliteRebuildTest, OnlyKeysTheRebuildBreaksStopIt) {
  RunOrFail(*db, QStringLiteral("INSERT INTO kids VALUES (99, 'orphan')"));
  EXPECT_EQ(ChangeSizeToReal(), QString());
  EXPECT_EQ(Column0("SELECT type FROM pragma_table_info('parents') WHERE name = 'size'"), QStringLiteral("REAL"));

  EXPECT_EQ(RunSqliteRebuild(*db, QStringLiteral("DELETE FROM parents WHERE id = 1")),
            QStringLiteral("The rebuilt table breaks a foreign key (table kids): nothing was changed."));
  EXPECT_EQ(Column0("SELECT group_concat(id) FROM parents"), QStringLiteral("1,2"));
  EXPECT_EQ(Column0("SELECT count(*) FROM kids"), QStringLiteral("4"));
}
// The keys come back in the order they were declared (their names and ids depend on it).
TEST_F(SqliteRebuildTest, KeysKeepTheirOrder) {
  RunOrFail(*db, QStringLiteral("CREATE TABLE vets (id INTEGER PRIMARY KEY)"));
  RunOrFail(*db, QStringLiteral("CREATE TABLE pets (owner INTEGER REFERENCES parents (id), vet INTEGER REFERENCES vets (id) "
                                "ON DELETE SET NULL, age INTEGER)"));
  const char* keys = "SELECT group_concat(\"table\" || ':' || \"from\" || ':' || on_delete, ',') FROM pragma_foreign_key_list('pets')";
  const QString before = Column0(keys);
  TSqliteTableChange change;
  change.column = TSqliteColumnChange{QStringLiteral("age"), QStringLiteral("REAL"), false, QString()};
  const TSqliteRebuild rebuild = SqliteRebuildScript(*db, QStringLiteral("pets"), change);
  ASSERT_EQ(rebuild.problem, QString());
  EXPECT_EQ(RunSqliteRebuild(*db, rebuild.script), QString());
  EXPECT_EQ(Column0("SELECT type FROM pragma_table_info('pets') WHERE name = 'age'"), QStringLiteral("REAL"));
  EXPECT_EQ(Column0(keys), before);
}

// AUTOINCREMENT never hands out an id again, also after a rebuild: the table keeps its
// sequence, not the largest id left in it.
TEST_F(SqliteRebuildTest, AutoincrementKeepsItsHighWaterMark) {
  RunOrFail(*db, QStringLiteral("CREATE TABLE invoices (id INTEGER PRIMARY KEY AUTOINCREMENT, total INTEGER)"));
  RunOrFail(*db, QStringLiteral("INSERT INTO invoices (total) VALUES (10), (20), (30)"));
  RunOrFail(*db, QStringLiteral("DELETE FROM invoices WHERE id = 3"));
  EXPECT_EQ(ChangeType(QStringLiteral("invoices"), QStringLiteral("total"), QStringLiteral("REAL")), QString());
  EXPECT_EQ(Column0("SELECT type FROM pragma_table_info('invoices') WHERE name = 'total'"), QStringLiteral("REAL"));
  RunOrFail(*db, QStringLiteral("INSERT INTO invoices (total) VALUES (40)"));
  EXPECT_EQ(Column0("SELECT max(id) FROM invoices"), QStringLiteral("4"));
  EXPECT_EQ(Column0("SELECT count(*) FROM sqlite_sequence WHERE name LIKE '%invoices'"), QStringLiteral("1"));
}
// A table that never had a row has no sequence yet, and gets none from the rebuild.
TEST_F(SqliteRebuildTest, AnEmptyAutoincrementTableStartsAtOne) {
  RunOrFail(*db, QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, body INTEGER)"));
  EXPECT_EQ(ChangeType(QStringLiteral("notes"), QStringLiteral("body"), QStringLiteral("TEXT")), QString());
  RunOrFail(*db, QStringLiteral("INSERT INTO notes (body) VALUES ('a')"));
  EXPECT_EQ(Column0("SELECT id FROM notes"), QStringLiteral("1"));
}

// Parts of a definition the rebuild would not write again make it refuse, before anything runs.
TEST_F(SqliteRebuildTest, ADefinitionItCannotKeepIsRefused) {
  struct TCase {
    const char* definition;
    const char* part;
  };
  const TCase cases[] = {
      {"CREATE TABLE t1 (x INTEGER REFERENCES parents (id) DEFERRABLE INITIALLY DEFERRED, y INTEGER)", "DEFERRABLE"},
      {"CREATE TABLE t2 (x INTEGER PRIMARY KEY DESC, y INTEGER)", "DESC"},
      {"CREATE TABLE t3 (x INTEGER NOT NULL ON CONFLICT REPLACE, y INTEGER)", "ON CONFLICT"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.definition);
    RunOrFail(*db, QString::fromLatin1(c.definition));
    TSqliteTableChange change;
    change.column = TSqliteColumnChange{QStringLiteral("y"), QStringLiteral("REAL"), false, QString()};
    const TSqliteRebuild rebuild = SqliteRebuildScript(*db, QStringLiteral("t%1").arg(++n), change);
    EXPECT_EQ(rebuild.problem, QStringLiteral("The table cannot be rebuilt here: its definition holds ") + QString::fromLatin1(c.part) +
                                   QStringLiteral(", which the rebuild would not keep."));
    EXPECT_TRUE(rebuild.script.isEmpty());
  }
}
}  // namespace
