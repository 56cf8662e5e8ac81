// SPDX-License-Identifier: GPL-3.0-or-later
// The generated scripts on real databases, SQLite and MariaDB alike: exported rows replay
// into an empty copy as exactly themselves, the count-down counts the right rows, checksums
// and script files behave.
#include "SourceTargetLiveTest.h"
#include "catalog/LiveSql.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"
#include "support/CaseName.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace {
// Each test runs once per engine against a source and a target database. RunAll runs the
// statements in order and fails on the first error. WriteFile puts bytes into the fixture's
// temporary directory and returns the path; a failed open is recorded without stopping the test.
class TDbScriptsLiveTest : public TSourceTargetLiveTest {
protected:
  void RunAll(TDb& db, const QStringList& statements) {
    for (const QString& s : statements) RunOrFail(db, s);
  }
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
};

TEST_P(TDbScriptsLiveTest, InsertScriptsReplayIntoAnEmptyCopyRowForRow) {
  CreatePeople();
  FillPeople();
  TTable* people = SourceTable(QStringLiteral("people"));
  ASSERT_NE(people, nullptr);

  // Auto-increment left out: the copy numbers its rows itself.
  const QStringList withoutId = ProducedStatements(*source, source->GetScriptInsertTable(*people, QString(), nullptr, false));
  ASSERT_EQ(withoutId.size(), 6);
  RunAll(*target, withoutId);
  EXPECT_EQ(LiveRows(*target, kPeopleValues), LiveRows(*source, kPeopleValues));
  if (Maria()) {
    EXPECT_FALSE(withoutId[0].contains(QStringLiteral("`id`"))) << withoutId[0].toStdString();
    // The copy numbered its rows itself, 1 to 6, from a fresh table.
    EXPECT_EQ(LiveRows(*target, QStringLiteral("SELECT id FROM people ORDER BY id")).join(QLatin1Char(',')),
              QStringLiteral("1,2,3,4,5,6"));
  }

  // Auto-increment kept: the copy is the same row for row.
  RunOrFail(*target, QStringLiteral("DELETE FROM people"));
  // Kept ids make the target identical to the source, including its NULL name.
  const QStringList withId = ProducedStatements(*source, source->GetScriptInsertTable(*people, QString(), nullptr, true));
  RunAll(*target, withId);
  EXPECT_EQ(LiveRows(*target, kPeopleRows), LiveRows(*source, kPeopleRows));
  EXPECT_EQ(LiveRows(*target, kPeopleRows).size(), 6);
  EXPECT_TRUE(LiveRows(*target, QStringLiteral("SELECT name FROM people WHERE id = 5")).contains(QStringLiteral("NULL")));
}

TEST_P(TDbScriptsLiveTest, UpdateScriptsReplayTheChangedRows) {
  CreatePeople();
  FillPeople();
  TTable* people = SourceTable(QStringLiteral("people"));
  ASSERT_NE(people, nullptr);
  RunAll(*target, ProducedStatements(*source, source->GetScriptInsertTable(*people, QString(), nullptr, true)));

  // Swaps NULL and non-NULL in every row, so the update script must write both a NULL and a value
  // with apostrophes, a backslash and a non-ASCII letter.
  RunOrFail(*source, QStringLiteral("UPDATE people SET name = CASE WHEN name IS NULL THEN %1 ELSE NULL END, "
                                    "born = CASE WHEN born IS NULL THEN %2 ELSE NULL END")
                         .arg(source->fValue(QStringLiteral("now 'set' \\ \u00e9")),
                              source->fValue(QStringLiteral("2023-07-08 09:10:11"))));
  // A value ending in a backslash, which on MySQL must be escaped to keep the closing quote.
  RunOrFail(*source, QStringLiteral("UPDATE people SET name = %1 WHERE id = 9").arg(source->fValue(QStringLiteral("D:\\new\\"))));
  ASSERT_NE(LiveRows(*target, kPeopleRows), LiveRows(*source, kPeopleRows));
  // The WHERE limits the script to the rows above id 6; five statements are expected, each with
  // its own WHERE.
  const QStringList updates = ProducedStatements(*source, source->GetScriptUpdateTable(*people, QStringLiteral(" WHERE id > 6")));
  ASSERT_EQ(updates.size(), 5);
  EXPECT_TRUE(updates[0].contains(QStringLiteral(" WHERE "))) << updates[0].toStdString();
  RunAll(*target, updates);
  // Row 5 was outside the WHERE: it keeps its old values.
  EXPECT_EQ(LiveRows(*target, kPeopleRows.left(kPeopleRows.indexOf(QLatin1String(" ORDER"))) + QStringLiteral(" WHERE id > 6 ORDER BY id")),
            LiveRows(*source, kPeopleRows.left(kPeopleRows.indexOf(QLatin1String(" ORDER"))) + QStringLiteral(" WHERE id > 6 ORDER BY id")));
  // Row 5 stays as inserted: NULL name and NULL born.
  EXPECT_EQ(LiveRows(*target, QStringLiteral("SELECT name, born FROM people WHERE id = 5")), QStringList{"NULL|NULL"});
}

// A table and column named with an apostrophe and a back-quote survive both scripts. The insert
// replays a'b and NULL, and the update sets both rows to new`'.
TEST_P(TDbScriptsLiveTest, NamesHoldingAnApostropheAndABackQuoteWork) {
  const QString table = QStringLiteral("it's `odd`");
  const QString column = QStringLiteral("col'`x");
  Both(QStringLiteral("CREATE TABLE %1 (id INT PRIMARY KEY, %2 VARCHAR(20))").arg(source->fTable(table), source->fCol(column)));
  RunOrFail(*source, QStringLiteral("INSERT INTO %1 VALUES (1, 'a''b'), (2, NULL)").arg(source->fTable(table)));
  TTable* odd = SourceTable(table);
  ASSERT_NE(odd, nullptr);
  RunAll(*target, ProducedStatements(*source, source->GetScriptInsertTable(*odd, QString(), nullptr, true)));
  const QString all = QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(source->fTable(table));
  EXPECT_EQ(LiveRows(*target, all), (QStringList{"1|a'b", "2|NULL"}));
  // In the literal 'new`''' the doubled apostrophes leave the stored value new`'.
  RunOrFail(*source, QStringLiteral("UPDATE %1 SET %2 = 'new`'''").arg(source->fTable(table), source->fCol(column)));
  RunAll(*target, ProducedStatements(*source, source->GetScriptUpdateTable(*odd, QString())));
  EXPECT_EQ(LiveRows(*target, all), (QStringList{"1|new`'", "2|new`'"}));
}

// Each master is exported without its id, followed by its children's inserts generated with the
// foreign key, so the children must refer to the master just inserted and not to the source id. On
// MariaDB the target's masters start at 100; SQLite has no real key here, so the fake-key tables
// describe child.master_id referring to master.id.
TEST_P(TDbScriptsLiveTest, MasterAndChildRowsStayLinked) {
  Both(Ddl("CREATE TABLE master (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20))",
           "CREATE TABLE master (id INTEGER PRIMARY KEY, name TEXT)"));
  Both(Ddl("CREATE TABLE child (id INT AUTO_INCREMENT PRIMARY KEY, master_id INT NOT NULL, v VARCHAR(20), "
           "CONSTRAINT fk_child_master FOREIGN KEY (master_id) REFERENCES master (id))",
           "CREATE TABLE child (id INTEGER PRIMARY KEY, master_id INTEGER NOT NULL, v TEXT)"));
  if (Maria()) {
    RunOrFail(*target, QStringLiteral("ALTER TABLE master AUTO_INCREMENT = 100"));
  } else {
    source->createFakeTables();
    RunOrFail(*source, QStringLiteral("INSERT INTO _fake_fk (id, `table`, ref_table) VALUES (1, 'child', 'master')"));
    RunOrFail(*source, QStringLiteral("INSERT INTO _fake_fk_ref (_fake_fk_id, `column`, ref_column) VALUES (1, 'master_id', 'id')"));
  }
  RunOrFail(*source, QStringLiteral("INSERT INTO master (id, name) VALUES (1, 'first'), (2, 'second')"));
  RunOrFail(*source, QStringLiteral("INSERT INTO child (id, master_id, v) VALUES (1, 1, 'a'), (2, 2, 'b'), (3, 1, 'c')"));
  TTable* master = SourceTable(QStringLiteral("master"));
  ASSERT_NE(master, nullptr);
  const QList<TFk*> keys = source->GetFksFrom(QStringLiteral("child"));
  ASSERT_EQ(keys.size(), 1);
  TTable* child = source->GetTableByName(QStringLiteral("child"));
  ASSERT_NE(child, nullptr);

  QList<QStringList> exported;  // per master: its INSERT, then its children's
  for (int id : {1, 2}) {
    QStringList statements =
        ProducedStatements(*source, source->GetScriptInsertTable(*master, QStringLiteral(" WHERE id = %1").arg(id), nullptr, false));
    // On MariaDB the new master id is captured right after its insert, before the children's
    // statements run.
    if (Maria()) statements << QStringLiteral("SET @_id = LAST_INSERT_ID()");
    statements << ProducedStatements(*source, source->GetScriptInsertTable(*child, QStringLiteral(" WHERE master_id = %1").arg(id),
                                                                  keys[0], false));
    exported << statements;
  }
  for (const QStringList& statements : exported) RunAll(*target, statements);
  const QString joined = QStringLiteral("SELECT m.name, c.v FROM child c JOIN master m ON m.id = c.master_id ORDER BY c.v");
  // The pairs match the source even though on MariaDB the master ids differ from the source's 1
  // and 2.
  EXPECT_EQ(LiveRows(*target, joined), (QStringList{"first|a", "second|b", "first|c"}));
  if (Maria()) {
    EXPECT_EQ(LiveRows(*target, QStringLiteral("SELECT min(id) FROM master")), QStringList{"100"});
  }
}

// The count-down gives 30 buckets ending at the reference day or hour, whatever row limit is
// passed. By day, 2024-02-10 to 2024-03-10 is 30 days in a leap year; 03-10 holds ids 1, 2, 7 and
// 8, and 03-09 holds 3, 9 and 10. 02-09 and 03-11 fall outside, leaving 8 in total.
TEST_P(TDbScriptsLiveTest, CountDownGivesThirtyBucketsWhateverRowsIs) {
  RunOrFail(*source, Ddl("CREATE TABLE ev (id INT, at DATETIME)", "CREATE TABLE ev (id INTEGER, at DATETIME)"));
  RunOrFail(*source, QStringLiteral(
                         "INSERT INTO ev VALUES (1, '2024-03-10 08:00:00'), (2, '2024-03-10 23:59:59'), "
                         "(3, '2024-03-09 00:00:00'), (4, '2024-02-10 12:00:00'), (5, '2024-02-09 23:00:00'), "
                         "(6, '2024-03-11 00:00:00'), (7, '2024-03-10 12:30:00'), (8, '2024-03-10 11:00:00'), "
                         "(9, '2024-03-09 07:15:00'), (10, '2024-03-09 06:59:59')"));
  for (int rows : {5, 100}) {
    const QStringList days = LiveRows(*source, source->getSqlCountDown(QStringLiteral("2024-03-10"), atDays,
                                                                   QStringLiteral("at"), QStringLiteral("ev"), rows));
    ASSERT_EQ(days.size(), 30) << rows;
    // Columns d1, cnt; the buckets run from 2024-02-10 to 2024-03-10.
    EXPECT_EQ(days.first(), QStringLiteral("2024-02-10|1"));
    EXPECT_EQ(days[28], QStringLiteral("2024-03-09|3"));
    EXPECT_EQ(days.last(), QStringLiteral("2024-03-10|4"));
    int total = 0;
    for (const QString& row : days) total += row.section(QLatin1Char('|'), 1).toInt();
    EXPECT_EQ(total, 8);

    // By hour the buckets run from 03-09 07:00 to 03-10 12:00, 17 plus 13 hours. Each bucket is
    // named by its start, so 12:30 counts under 12:00, while 06:59:59 and 23:59:59 fall outside.
    const QStringList hours = LiveRows(*source, source->getSqlCountDown(QStringLiteral("2024-03-10 12:00:00"), atHours,
                                                                    QStringLiteral("at"), QStringLiteral("ev"), rows));
    ASSERT_EQ(hours.size(), 30) << rows;
    EXPECT_EQ(hours.first(), QStringLiteral("2024-03-09 07:00:00|1"));
    EXPECT_EQ(hours[28], QStringLiteral("2024-03-10 11:00:00|1"));
    EXPECT_EQ(hours.last(), QStringLiteral("2024-03-10 12:00:00|1"));
    total = 0;
    for (const QString& row : hours) total += row.section(QLatin1Char('|'), 1).toInt();
    EXPECT_EQ(total, 4);  // 07:15, 08:00, 11:00, 12:30
  }
}

// On MariaDB the checksum depends only on the table's data: it is equal for equal rows and returns
// to the first value once the added row is deleted. On SQLite every call gives a new GUID.
TEST_P(TDbScriptsLiveTest, ChecksumFollowsTheDataOrIsANewGuid) {
  RunOrFail(*source, QStringLiteral("CREATE TABLE c (id INT)"));
  RunOrFail(*source, QStringLiteral("INSERT INTO c VALUES (1)"));
  const QString first = source->GetCheckSumForTable(QStringLiteral("c"));
  ASSERT_FALSE(first.isEmpty());
  const QString again = source->GetCheckSumForTable(QStringLiteral("c"));
  if (!Maria()) {
    EXPECT_NE(again, first);
    EXPECT_FALSE(QUuid::fromString(first).isNull()) << first.toStdString();
    return;
  }
  EXPECT_EQ(again, first);
  RunOrFail(*source, QStringLiteral("INSERT INTO c VALUES (2)"));
  EXPECT_NE(source->GetCheckSumForTable(QStringLiteral("c")), first);
  RunOrFail(*source, QStringLiteral("DELETE FROM c WHERE id = 2"));
  EXPECT_EQ(source->GetCheckSumForTable(QStringLiteral("c")), first);
}

// rows lists the ids left in t, joined by "|"; fails says whether ExecuteFile must throw.
struct TFileCase {
  const char* name;
  QByteArray script;
  QString rows;    // the ids in t afterwards
  bool fails = false;
};

TEST_P(TDbScriptsLiveTest, ExecuteFileRunsTheBatchesInOrder) {
  // Both engines' DELIMITER blocks insert 1 and 2, through a procedure on MariaDB and through a
  // trigger on SQLite.
  const QByteArray delimiterBlock =
      Maria() ? QByteArray("DELIMITER $$\r\nCREATE PROCEDURE p()\r\nBEGIN\r\n  INSERT INTO t VALUES (1);\r\n"
                           "  INSERT INTO t VALUES (2);\r\nEND $$\r\nDELIMITER ;\r\nCALL p();\r\n")
              : QByteArray("DELIMITER $$\r\nCREATE TRIGGER tr AFTER INSERT ON t WHEN NEW.id = 1\r\nBEGIN\r\n"
                           "  INSERT INTO t VALUES (2);\r\nEND$$\r\nDELIMITER ;\r\nINSERT INTO t VALUES (1);\r\n");
  const QList<TFileCase> cases = {
      {"trailing GO runs the last batch once", "INSERT INTO t VALUES (1)\r\nGO\r\nINSERT INTO t VALUES (2)\r\nGO\r\n", "1|2"},
      {"go with a comment counts as GO", "INSERT INTO t VALUES (1)\r\ngo -- x\r\nINSERT INTO t VALUES (2)\r\nGO -- done", "1|2"},
      {"blank batches are skipped", "GO\r\n\r\n  \r\nGO\r\nINSERT INTO t VALUES (1)\r\nGO\r\n\r\nGO\r\n", "1"},
      {"LF-only file", "INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\ngo\nINSERT INTO t VALUES (3);\n", "1|2|3"},
      {"DELIMITER block", delimiterBlock, "1|2"},
      {"a failing batch stops the run",
       "INSERT INTO t VALUES (1)\r\nGO\r\nINSERT INTO missing VALUES (2)\r\nGO\r\nINSERT INTO t VALUES (3)\r\n", "1", true},
  };
  for (const TFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty t. On MariaDB the procedure is dropped too, so a later run of
    // the DELIMITER case can create it again.
    RunOrFail(*source, QStringLiteral("DROP TABLE IF EXISTS t"));
    if (Maria()) RunOrFail(*source, QStringLiteral("DROP PROCEDURE IF EXISTS p"));
    RunOrFail(*source, QStringLiteral("CREATE TABLE t (id INT)"));
    // Cleared per case so the log checks below see only this case.
    Log().Reset();
    const QString file = WriteFile(QStringLiteral("case.sql"), c.script);
    bool failed = false;
    try {
      // The return value is checked only when no exception was thrown.
      EXPECT_TRUE(source->ExecuteFile(file));
    } catch (const ESqlError&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.fails);
    EXPECT_EQ(FirstColumn(*source, QStringLiteral("SELECT id FROM t ORDER BY id")), c.rows);
    const QString log = ActivityLogText();
    // The log must name the script file in every case, and must mention the missing table only in
    // the failing case.
    EXPECT_TRUE(log.contains(file)) << log.toStdString();
    EXPECT_EQ(log.contains(QStringLiteral("missing")), c.fails) << log.toStdString();
    // In the failing case the batch after the error must never have been run, so its text is
    // absent from the log.
    EXPECT_FALSE(log.contains(QStringLiteral("VALUES (3)")) && c.fails) << log.toStdString();
  }
}

// Runs every test once per engine from SourceTargetEngines, with TCaseName naming each instance.
INSTANTIATE_TEST_SUITE_P(Engines, TDbScriptsLiveTest, SourceTargetEngines(), TCaseName());
} // namespace
