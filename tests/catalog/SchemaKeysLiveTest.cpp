// SPDX-License-Identifier: GPL-3.0-or-later
// A schema's foreign keys on a real MariaDB server: the InnoDB dictionary and the
// information_schema views give the same keys, an account without PROCESS gets them from
// the views without a box, and the background load with a table's own keys read meanwhile.
#include "CatalogTestSupport.h"
#include "LiveSql.h"

#include "catalog/KeyCatalogSql.h"
#include "catalog/KeyRows.h"
#include "catalog/SchemaKeyLoad.h"
#include "catalog/TDb.h"
#include "catalog/selection/TableKeyMarks.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QUuid>
#include <gtest/gtest.h>

namespace {
class SchemaKeysLiveTest : public TLiveCatalogTest {
protected:
  // A database whose name holds a quote, a dash and a letter outside ASCII, with keys of
  // every kind: composite, self-referencing, to another database, and names with quotes,
  // a slash, a backslash and blanks. `other` gets a key into it (not one of its keys).
  void MakeSchema(TFreshMariaDb& other) {
    suffix_ = QUuid::createUuid().toString(QUuid::Id128).left(8);
    name_ = QStringLiteral("kt_q'é-") + suffix_;
    RunOrFail(*other.record, QStringLiteral("CREATE DATABASE ") + other.record->fTable(name_));
    record_ = MariaDbRecord(server_, name_);
    TDb& db = *record_;
    const QString otherDb = db.fTable(other.name);
    for (const QString& statement :
         {QStringLiteral("CREATE TABLE `pa'rent` (a INT, `b\"x` INT, PRIMARY KEY (a, `b\"x`))"),
          QStringLiteral("CREATE TABLE ") + otherDb + QStringLiteral(".p (id INT PRIMARY KEY)"),
          QStringLiteral("CREATE TABLE `chi/ld é` (id INT PRIMARY KEY, pa INT, pb INT, `self'id` INT, op INT, "
                         "CONSTRAINT `c'omp` FOREIGN KEY (pa, pb) REFERENCES `pa'rent` (a, `b\"x`) ON DELETE CASCADE "
                         "ON UPDATE SET NULL, CONSTRAINT self FOREIGN KEY (`self'id`) REFERENCES `chi/ld é` (id) "
                         "ON DELETE NO ACTION, CONSTRAINT xs FOREIGN KEY (op) REFERENCES ") +
              otherDb + QStringLiteral(".p (id) ON UPDATE CASCADE)"),
          QStringLiteral("CREATE TABLE `back\\slash` (id INT PRIMARY KEY, c INT, CONSTRAINT `k\\x` FOREIGN KEY (c) "
                         "REFERENCES `chi/ld é` (id) ON DELETE SET NULL ON UPDATE NO ACTION)"),
          QStringLiteral("CREATE TABLE ") + otherDb +
              QStringLiteral(".inbound (id INT PRIMARY KEY, r INT, CONSTRAINT inbound_fk FOREIGN KEY (r) REFERENCES ") +
              db.fTable(name_) + QStringLiteral(".`chi/ld é` (id))")})
      RunOrFail(db, statement);
  }
  void TearDown() override {
    if (record_) {
      try {
        RunOrFail(*record_, QStringLiteral("DROP DATABASE ") + record_->fTable(name_));
        for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")})
          RunOrFail(*record_, QStringLiteral("DROP USER IF EXISTS ") + record_->fValue(NoProcessUser()) +
                                  QStringLiteral("@") + record_->fValue(host));
      } catch (...) {  // NOLINT(bugprone-empty-catch): the server is gone, nothing to drop
      }
    }
    TLiveCatalogTest::TearDown();
  }
  QString NoProcessUser() const { return QStringLiteral("kt_np_") + suffix_; }
  // A record on the schema for an account that may use it but not read the InnoDB dictionary.
  std::unique_ptr<TDb> NoProcessRecord() {
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
      const QString account = record_->fValue(NoProcessUser()) + QStringLiteral("@") + record_->fValue(host);
      RunOrFail(*record_, QStringLiteral("CREATE USER ") + account + QStringLiteral(" IDENTIFIED BY 'np-Secret1'"));
      RunOrFail(*record_, QStringLiteral("GRANT ALL ON ") + record_->fTable(name_) + QStringLiteral(".* TO ") + account);
    }
    auto db = MariaDbRecord(server_, name_);
    db->user = NoProcessUser();
    db->password = QStringLiteral("np-Secret1");
    return db;
  }
  // Every key row as one line, in order.
  static QStringList Lines(const TKeyRows& rows) {
    QStringList lines;
    for (const TKeyRow& r : rows)
      lines << QStringList{r.table, r.constraint, r.column, r.referencedTable, r.referencedColumn, r.updateRule, r.deleteRule}
                   .join(QLatin1Char('|'));
    return lines;
  }
  static TKeyRows ViewRows(TDb& db, const QString& text) {
    db.dbConnect();
    sql.SetText(text);
    sql.OpenWithoutLog();
    TKeyRows rows;
    AppendKeyRows(sql, rows);
    return rows;
  }
  static void ProcessEvents() { QCoreApplication::processEvents(); }

  TMariaDbTestServer server_;
  QString suffix_;
  QString name_;
  std::unique_ptr<TDb> record_;
};

const QStringList kExpectedLines{
    "back\\slash|k\\x|c|chi/ld é|id|NO ACTION|SET NULL",
    "chi/ld é|c'omp|pa|pa'rent|a|SET NULL|CASCADE",
    "chi/ld é|c'omp|pb|pa'rent|b\"x|SET NULL|CASCADE",
    "chi/ld é|self|self'id|chi/ld é|id|RESTRICT|NO ACTION",
    "chi/ld é|xs|op|p|id|CASCADE|RESTRICT",
};

TEST_F(SchemaKeysLiveTest, TheInnoDbDictionaryAndTheViewsGiveTheSameKeys) {
  KESTREL_REQUIRE_MARIADB(server);
  server_ = server;
  TFreshMariaDb other(server);
  MakeSchema(other);
  TDb& db = *record_;
  db.dbConnect();
  const QStringList dictionary = Lines(ReadInnoDbKeyRows(sql, [](ISqlRunner& r) { r.OpenWithoutLog(); }));
  EXPECT_EQ(dictionary, kExpectedLines);
  EXPECT_EQ(Lines(ViewRows(db, MySqlFksSql())), dictionary);
  // The views named a few tables at a time, in the table list's order.
  TKeyRows chunked;
  const QStringList tables{db.fValue(QStringLiteral("back\\slash")), db.fValue(QStringLiteral("chi/ld é")),
                           db.fValue(QStringLiteral("pa'rent"))};
  for (const QStringList& chunk : {tables.mid(0, 2), tables.mid(2)}) {
    const TKeyRows rows = ViewRows(db, MySqlTablesFksSql(chunk));
    chunked.insert(chunked.end(), rows.begin(), rows.end());
  }
  EXPECT_EQ(Lines(chunked), dictionary);
}

TEST_F(SchemaKeysLiveTest, AnAccountWithoutProcessGetsTheSameKeysFromTheViewsWithoutABox) {
  KESTREL_REQUIRE_MARIADB(server);
  server_ = server;
  TFreshMariaDb other(server);
  MakeSchema(other);
  auto limited = NoProcessRecord();
  TDb& db = *limited;
  const TFkList* incoming = db.GetFks(QStringLiteral("pa'rent"));
  ASSERT_NE(incoming, nullptr);
  ASSERT_EQ(incoming->size(), 1u);
  EXPECT_EQ(incoming->at(0)->constraint, QStringLiteral("c'omp"));
  EXPECT_EQ(incoming->at(0)->referencedColumnCsv(false), QStringLiteral("a, b\"x"));
  EXPECT_EQ(db.innoDbKeys, std::optional<bool>(false));
  EXPECT_EQ(db.GetFksFrom(QStringLiteral("chi/ld é")).size(), 3);
  EXPECT_TRUE(boxes->shown.isEmpty());
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("PROCESS"))) << ActivityLogText().toStdString();

  // The background load finds it out the same way and reads the views table by table.
  db.fks.reset();
  db.innoDbKeys.reset();
  TSchemaKeyLoad load;
  load.SetTablesPerStatement(2);
  int steps = 0;
  bool loaded = false;
  load.SetHooks({[&steps](int, int) { ++steps; }, [&loaded] { loaded = true; }, nullptr});
  ASSERT_TRUE(load.Start(db, sql.Connection()));
  ASSERT_TRUE(WaitUntil([&] {
    ProcessEvents();
    return loaded;
  }));
  EXPECT_EQ(steps, 2);  // the refused dictionary, then the first two tables; the third ends it
  EXPECT_EQ(db.innoDbKeys, std::optional<bool>(false));
  EXPECT_FALSE(db.keysByTable);
  ASSERT_NE(db.GetFks(QStringLiteral("pa'rent")), nullptr);
  EXPECT_EQ(db.GetFks(QStringLiteral("pa'rent"))->at(0)->onUpdate, QStringLiteral("SET NULL"));
  EXPECT_EQ(db.GetFksFrom(QStringLiteral("chi/ld é")).size(), 3);
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(SchemaKeysLiveTest, ATableAsksForItsOwnKeysWhileTheSchemaLoadsAndKeepsThemAfterwards) {
  KESTREL_REQUIRE_MARIADB(server);
  server_ = server;
  TFreshMariaDb other(server);
  MakeSchema(other);
  TDb& db = *record_;
  ASSERT_NE(db.GetTables(), nullptr);
  TSchemaKeyLoad load;
  bool loaded = false;
  load.SetHooks({nullptr, [&loaded] { loaded = true; }, nullptr});
  ASSERT_TRUE(load.Start(db, sql.Connection()));
  EXPECT_TRUE(db.keysByTable);
  EXPECT_TRUE(TableKeyMarks(db).outgoing.isEmpty());  // no pictures before the keys are in

  // Before the load's end is taken (no events run here) the page reads its table alone.
  const TFkList* incoming = db.GetFks(QStringLiteral("pa'rent"));
  ASSERT_NE(incoming, nullptr);
  ASSERT_EQ(incoming->size(), 1u);
  const TFk* key = incoming->at(0).get();
  EXPECT_EQ(key->columnsCsv(false), QStringLiteral("pa, pb"));
  EXPECT_EQ(Statements(QStringLiteral("tb1.TABLE_NAME IN ('pa''rent')")), 1);
  EXPECT_EQ(db.GetFks(QStringLiteral("back\\slash")), nullptr);  // its own keys read: none point at it

  ASSERT_TRUE(WaitUntil([&] {
    ProcessEvents();
    return loaded;
  }));
  EXPECT_FALSE(db.keysByTable);
  ASSERT_EQ(db.GetFks(QStringLiteral("pa'rent"))->size(), 1u);
  EXPECT_EQ(db.GetFks(QStringLiteral("pa'rent"))->at(0).get(), key);  // the same key as before
  ASSERT_EQ(db.GetFks(QStringLiteral("chi/ld é"))->size(), 2u);        // self and from back\slash
  EXPECT_EQ(db.GetFksFrom(QStringLiteral("chi/ld é")).size(), 3);
  const TTableKeyMarks marks = TableKeyMarks(db);
  EXPECT_TRUE(marks.outgoing.contains(QStringLiteral("back\\slash")));
  EXPECT_TRUE(marks.incoming.contains(QStringLiteral("pa'rent")));
  EXPECT_EQ(Statements(QStringLiteral("FROM information_schema.INNODB_SYS_FOREIGN WHERE")), 1);
}

TEST_F(SchemaKeysLiveTest, ACancelledLoadLeavesNoHalfFilledKeys) {
  KESTREL_REQUIRE_MARIADB(server);
  server_ = server;
  TFreshMariaDb other(server);
  MakeSchema(other);
  TDb& db = *record_;
  ASSERT_NE(db.GetTables(), nullptr);
  db.innoDbKeys = false;  // the views, one table a statement
  TSchemaKeyLoad load;
  load.SetTablesPerStatement(1);
  bool loaded = false;
  int steps = 0;
  load.SetHooks({[&](int done, int total) {
                   ++steps;
                   EXPECT_EQ(total, 3);
                   if (done == 1) load.Cancel();
                 },
                 [&loaded] { loaded = true; }, nullptr});
  ASSERT_TRUE(load.Start(db, sql.Connection()));
  ASSERT_TRUE(WaitUntil([&] {
    ProcessEvents();
    return steps > 0;
  }));
  EXPECT_FALSE(load.Running());
  // What was posted has run; nothing of it reaches the record.
  sql.SetText(QStringLiteral("SELECT 1"));
  sql.OpenWithoutLog();
  for (int i = 0; i < 5; ++i) ProcessEvents();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(db.fks, nullptr);
  EXPECT_TRUE(db.keysByTable);
  EXPECT_TRUE(TableKeyMarks(db).incoming.isEmpty());
  // The record goes on table by table.
  ASSERT_NE(db.GetFks(QStringLiteral("pa'rent")), nullptr);
  EXPECT_EQ(db.GetFksFrom(QStringLiteral("back\\slash")).size(), 1);
}
} // namespace
