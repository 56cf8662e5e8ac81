// SPDX-License-Identifier: GPL-3.0-or-later
// Exported rows on real databases: the statements, replayed by the engine's own command-line
// client into a copy, give the source rows; conditions are checked before they run.
#include "catalog/SourceTargetLiveTest.h"
#include "catalog/LiveSql.h"
#include "catalog/selection/SchemaMenus.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"
#include "query/export/ExportFile.h"
#include "query/export/ExportTable.h"
#include "support/CaseName.h"
#include "support/MariaDbClientTools.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {
// Runs once for each engine pair from SourceTargetEngines. Exports read the source and are
// replayed into the target.
class ExportTableLiveTest : public TSourceTargetLiveTest {
protected:
  // The exported text run by the engine's own client on the target; false (with a failure)
  // when the client did not take it.
  bool Replay(const QString& text) {
    const QByteArray script = text.toUtf8();
    if (Maria()) {
      const TToolRun run = RunMariaDbTool(server_, QStringLiteral("mariadb"),
                                          {QStringLiteral("--default-character-set=utf8mb4"), TargetName()}, script);
      EXPECT_TRUE(run.ok) << run.errorText.toStdString();
      return run.ok;
    }
    QProcess client;
    client.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), target->database});
    client.write(script);
    client.closeWriteChannel();
    const bool done = client.waitForFinished(30000) && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    EXPECT_TRUE(done) << client.readAllStandardError().toStdString();
    return done;
  }
  // The people table with its rows, read from the source's catalog.
  TTable* People() {
    CreatePeople();
    FillPeople();
    return SourceTable(QStringLiteral("people"));
  }
};

TEST_P(ExportTableLiveTest, InsertExportsReplayIntoACopyWithAndWithoutTheirKeys) {
  TTable* people = People();
  ASSERT_NE(people, nullptr);
  // One INSERT line per row, and the third option keeps the key: six rows give six lines.
  const TExportOutcome kept = ExportTable(*source, *people, QStringLiteral("SELECT * FROM people"),
                                          {TExportStatements::Insert, false, true});
  ASSERT_TRUE(kept.Ok()) << kept.error.toStdString();
  ASSERT_EQ(kept.lines.size(), 6);
  ASSERT_TRUE(Replay(ExportText(kept.lines)));
  EXPECT_EQ(LiveRows(*target, kPeopleRows), LiveRows(*source, kPeopleRows));

  RunOrFail(*target, QStringLiteral("DELETE FROM people"));
  // On MariaDB, new keys start at 100 so the rows exported without keys can be told apart (checked
  // below).
  if (Maria()) RunOrFail(*target, QStringLiteral("ALTER TABLE people AUTO_INCREMENT = 100"));
  const TExportOutcome leftOut = ExportTable(*source, *people, QStringLiteral("SELECT * FROM people"),
                                             {TExportStatements::Insert, false, false});
  ASSERT_TRUE(leftOut.Ok()) << leftOut.error.toStdString();
  // Only on SQLite do the exported lines still name `id`.
  EXPECT_EQ(leftOut.lines.first().contains(QStringLiteral("`id`")), !Maria()) << leftOut.lines.first().toStdString();
  ASSERT_TRUE(Replay(ExportText(leftOut.lines)));
  // Only the values are compared, because the keys differ on MariaDB.
  EXPECT_EQ(LiveRows(*target, kPeopleValues), LiveRows(*source, kPeopleValues));
  if (Maria()) {
    EXPECT_EQ(FirstColumn(*target, QStringLiteral("SELECT min(id) FROM people")), QStringLiteral("100"));
  }
}

TEST_P(ExportTableLiveTest, UpdateExportBringsEveryChangedRowBack) {
  TTable* people = People();
  ASSERT_NE(people, nullptr);
  const TExportOutcome inserts = ExportTable(*source, *people, QString(), {TExportStatements::Insert, false, true});
  ASSERT_TRUE(Replay(ExportText(inserts.lines)));
  // Every target row is changed; the UPDATE export, one line per row, has to bring each back.
  RunOrFail(*target, QStringLiteral("UPDATE people SET name = 'changed', born = '2001-02-03 04:05:06'"));
  const TExportOutcome updates = ExportTable(*source, *people, QString(), {TExportStatements::Update, false, false});
  ASSERT_TRUE(updates.Ok()) << updates.error.toStdString();
  ASSERT_EQ(updates.lines.size(), 6);
  ASSERT_TRUE(Replay(ExportText(updates.lines)));
  EXPECT_EQ(LiveRows(*target, kPeopleRows), LiveRows(*source, kPeopleRows));
}

TEST_P(ExportTableLiveTest, TheConditionChoosesTheRowsAndABatchIsRefused) {
  TTable* people = People();
  ASSERT_NE(people, nullptr);
  const TExportOutcome some =
      ExportTable(*source, *people, QStringLiteral("SELECT * FROM people WHERE id > 10"), {TExportStatements::Insert, false, true});
  ASSERT_TRUE(some.Ok()) << some.error.toStdString();
  EXPECT_EQ(some.lines.size(), 3);
  // A condition carrying a second statement is refused before it runs, and the source still has
  // its six rows.
  const TExportOutcome refused = ExportTable(*source, *people, QStringLiteral("SELECT * FROM people WHERE 1=1; DELETE FROM people"),
                                             {TExportStatements::Insert, false, true});
  EXPECT_FALSE(refused.Ok());
  EXPECT_TRUE(refused.lines.isEmpty());
  EXPECT_EQ(FirstColumn(*source, QStringLiteral("SELECT count(*) FROM people")), QStringLiteral("6"));
}

TEST_P(ExportTableLiveTest, UpdateWithoutPrimaryKeyIsReported) {
  RunOrFail(*source, QStringLiteral("CREATE TABLE loose (a INT, b INT)"));
  RunOrFail(*source, QStringLiteral("INSERT INTO loose VALUES (1, 2)"));
  TTable* loose = SourceTable(QStringLiteral("loose"));
  ASSERT_NE(loose, nullptr);
  const TExportOutcome out = ExportTable(*source, *loose, QString(), {TExportStatements::Update, false, false});
  // An UPDATE export needs a primary key to find each row, so a table without one gives an error
  // and no lines.
  EXPECT_TRUE(out.error.contains(QStringLiteral("has no primary key"))) << out.error.toStdString();
  EXPECT_TRUE(out.lines.isEmpty());
}

TEST_P(ExportTableLiveTest, AFailingStatementGivesItsMessageAndNoLines) {
  TTable* people = People();
  ASSERT_NE(people, nullptr);
  const TExportOutcome out = ExportTable(*source, *people, QStringLiteral("SELECT * FROM people WHERE missing_column = 1"),
                                         {TExportStatements::Insert, false, true});
  // The engine's own error, naming the missing column, is passed on.
  EXPECT_TRUE(out.error.contains(QStringLiteral("missing_column"))) << out.error.toStdString();
  EXPECT_TRUE(out.lines.isEmpty());
}

TEST_P(ExportTableLiveTest, MenuRulesFollowTheCatalogsAutoIncrementColumns) {
  // Ddl picks the MariaDB text or the SQLite text.
  RunOrFail(*source, Ddl("CREATE TABLE master (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20))",
                         "CREATE TABLE master (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
  RunOrFail(*source, Ddl("CREATE TABLE detail (id INT PRIMARY KEY, master_id INT, FOREIGN KEY (master_id) REFERENCES master (id))",
                         "CREATE TABLE detail (id INTEGER PRIMARY KEY, master_id INTEGER REFERENCES master (id))"));
  RunOrFail(*source, QStringLiteral("CREATE TABLE plain (id INT PRIMARY KEY)"));
  ASSERT_NE(SourceTable(QStringLiteral("master")), nullptr);
  TSchemaMenuContext master;
  FillExportRules(*source, QStringLiteral("master"), master);
  TSchemaMenuContext plain;
  FillExportRules(*source, QStringLiteral("plain"), plain);
  // SQLite's catalog marks no column as auto-increment.
  EXPECT_EQ(master.autoincColumn, Maria());
  EXPECT_EQ(master.autoincReferenced, Maria());
  EXPECT_FALSE(plain.autoincColumn);
  EXPECT_FALSE(plain.autoincReferenced);
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportTableLiveTest, SourceTargetEngines(), TCaseName());

// Dependent rows on MariaDB: each parent, the new key taken, its children, an empty line per key.
class ExportDependentMariaDbTest : public TLiveCatalogTest {};

TEST_F(ExportDependentMariaDbTest, ChildrenFollowTheirNewParentsAndASelfReferenceIsNotFollowed) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb source(server);
  TFreshMariaDb target(server);
  const QStringList ddl{
      "CREATE TABLE parent (id INT AUTO_INCREMENT PRIMARY KEY, tenant INT NOT NULL, name VARCHAR(20), parent_id INT NULL, "
      "UNIQUE KEY tenant_id (tenant, id), CONSTRAINT fk_self FOREIGN KEY (parent_id) REFERENCES parent (id))",
      "CREATE TABLE child (id INT AUTO_INCREMENT PRIMARY KEY, parent_id INT NULL, v VARCHAR(20), "
      "CONSTRAINT fk_child FOREIGN KEY (parent_id) REFERENCES parent (id))",
      "CREATE TABLE pairchild (tenant INT NOT NULL, parent_id INT NOT NULL, w VARCHAR(20), "
      "CONSTRAINT fk_pair FOREIGN KEY (tenant, parent_id) REFERENCES parent (tenant, id))"};
  for (const QString& statement : ddl) {
    RunOrFail(*source.record, statement);
    RunOrFail(*target.record, statement);
  }
  // The target's parent keys start at 100, so children must follow each parent's new key and not
  // its old one.
  RunOrFail(*target.record, QStringLiteral("ALTER TABLE parent AUTO_INCREMENT = 100"));
  RunOrFail(*source.record, QStringLiteral("INSERT INTO parent VALUES (1, 7, 'first', NULL), (2, 7, 'second', 1), (3, 8, 'third', NULL)"));
  RunOrFail(*source.record, QStringLiteral("INSERT INTO child VALUES (1, 1, 'a'), (2, 2, 'b'), (3, 1, 'c'), (4, NULL, 'orphan')"));
  RunOrFail(*source.record, QStringLiteral("INSERT INTO pairchild VALUES (7, 1, 'x'), (8, 3, 'y')"));
  TDb& db = *source.record;
  ASSERT_TRUE(db.dbConnect());
  TTable* parent = db.GetTableByName(QStringLiteral("parent"));
  ASSERT_NE(parent, nullptr);

  // counted starts at -1 so a callback that never ran cannot pass for zero parents.
  qint64 counted = -1;
  qint64 done = 0;
  TExportProgress progress;
  progress.parentsCounted = [&](qint64 parents) { counted = parents; };
  progress.parentDone = [&](qint64 n) { done = n; };
  const TExportOutcome out = ExportTable(db, *parent, QStringLiteral("SELECT * FROM parent ORDER BY id"),
                                         {TExportStatements::Insert, true, false}, progress);
  ASSERT_TRUE(out.Ok()) << out.error.toStdString();
  EXPECT_EQ(counted, 3);
  EXPECT_EQ(done, 3);
  // Per parent: its INSERT, the SET line, then per key (child, pairchild) its rows and an empty line.
  const QString set = QStringLiteral("SET @_id := LAST_INSERT_ID();");
  int parents = 0;
  int empty = 0;
  for (qsizetype i = 0; i < out.lines.size(); ++i) {
    const QString& line = out.lines[i];
    if (line.startsWith(QStringLiteral("INSERT INTO `parent`"))) {
      ++parents;
      ASSERT_LT(i + 1, out.lines.size());
      EXPECT_EQ(out.lines[i + 1], set);
    }
    if (line.isEmpty()) ++empty;
  }
  EXPECT_EQ(parents, 3);
  // Six empty lines: three parents, each with two dependent keys (fk_child and fk_pair). The
  // self-reference fk_self is not followed.
  EXPECT_EQ(empty, 6);
  EXPECT_TRUE(out.lines.last().isEmpty());
  // The child with a NULL parent belongs to no exported parent and is left out.
  EXPECT_EQ(out.lines.filter(QStringLiteral("orphan")).size(), 0);

  sql.Close();
  const TToolRun run = RunMariaDbTool(server, QStringLiteral("mariadb"), {target.name},
                                      QByteArray("SET FOREIGN_KEY_CHECKS = 0;\n") + ExportText(out.lines).toUtf8());
  ASSERT_TRUE(run.ok) << run.errorText.toStdString();
  EXPECT_EQ(LiveRows(*target.record, QStringLiteral("SELECT name FROM parent ORDER BY id")),
            (QStringList{"first", "second", "third"}));
  // The first parent took the target's first key, 100.
  EXPECT_EQ(LiveRows(*target.record, QStringLiteral("SELECT min(id) FROM parent")), QStringList{"100"});
  EXPECT_EQ(LiveRows(*target.record,
                         QStringLiteral("SELECT p.name, c.v FROM child c JOIN parent p ON p.id = c.parent_id ORDER BY c.v")),
            (QStringList{"first|a", "second|b", "first|c"}));
  EXPECT_EQ(LiveRows(*target.record, QStringLiteral("SELECT p.name, x.tenant, x.w FROM pairchild x JOIN parent p "
                                                        "ON p.id = x.parent_id AND p.tenant = x.tenant ORDER BY x.w")),
            (QStringList{"first|7|x", "third|8|y"}));
}

TEST_F(ExportDependentMariaDbTest, AStopBetweenParentsEndsTheExportWithoutLines) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb source(server);
  RunOrFail(*source.record, QStringLiteral("CREATE TABLE parent (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20))"));
  RunOrFail(*source.record, QStringLiteral("CREATE TABLE child (id INT AUTO_INCREMENT PRIMARY KEY, parent_id INT, "
                                           "FOREIGN KEY (parent_id) REFERENCES parent (id))"));
  RunOrFail(*source.record, QStringLiteral("INSERT INTO parent (name) VALUES ('a'), ('b'), ('c')"));
  ASSERT_TRUE(source.record->dbConnect());
  TTable* parent = source.record->GetTableByName(QStringLiteral("parent"));
  ASSERT_NE(parent, nullptr);
  qint64 done = 0;
  TExportProgress progress;
  progress.parentDone = [&](qint64 n) { done = n; };
  // A stop is asked for once one parent is done. The export ends with kExportCancelled and no
  // lines, and done stays at 1.
  progress.stopRequested = [&] { return done >= 1; };
  const TExportOutcome out = ExportTable(*source.record, *parent, QString(), {TExportStatements::Insert, true, false}, progress);
  EXPECT_EQ(out.error, kExportCancelled);
  EXPECT_TRUE(out.lines.isEmpty());
  EXPECT_EQ(done, 1);
}
} // namespace
