// SPDX-License-Identifier: GPL-3.0-or-later
#include "SourceTargetLiveTest.h"

#include "catalog/LiveSql.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"

// Connects first, then opens the query on the shared runner and walks it from First to Eof, so a
// query that returns no rows gives an empty list rather than a failure.
QStringList LiveRows(TDb& db, const QString& query) {
  EXPECT_TRUE(db.dbConnect());
  sql.SetText(query);
  QStringList rows;
  try {
    sql.Open();
  } catch (const ESqlError& e) {
    ADD_FAILURE() << e.Message().toStdString() << " in " << query.toStdString();
    return rows;
  }
  for (sql.First(); !sql.Eof(); sql.Next()) {
    QStringList cells;
    for (int c = 0; c < sql.FieldCount(); ++c)
      cells << (sql.Fields(c).IsNull() ? QStringLiteral("NULL") : sql.Fields(c).AsString());
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// The parameter picks the engine; only the MariaDB branch needs the server, so the SQLite case
// runs without one. The source and target pointers are borrowed from the records that the private
// members own for the test's lifetime.
void TSourceTargetLiveTest::SetUp() {
  TLiveCatalogTest::SetUp();
  if (Maria()) {
    KESTREL_REQUIRE_MARIADB(server);
    server_ = server;
    sourceMaria_ = std::make_unique<TFreshMariaDb>(server);
    targetMaria_ = std::make_unique<TFreshMariaDb>(server);
    source = sourceMaria_->record.get();
    target = targetMaria_->record.get();
  } else {
    // Two separate files in the test's temporary directory give an independent source and target.
    sourceSqlite_ = SqliteRecord(dir_.filePath(QStringLiteral("source.db")));
    targetSqlite_ = SqliteRecord(dir_.filePath(QStringLiteral("target.db")));
    source = sourceSqlite_.get();
    target = targetSqlite_.get();
  }
}

void TSourceTargetLiveTest::Both(const QString& statement) {
  // The source runs first, so if the statement fails there, the target is not reached.
  RunOrFail(*source, statement);
  RunOrFail(*target, statement);
}

TTable* TSourceTargetLiveTest::SourceTable(const QString& name) {
  EXPECT_TRUE(source->dbConnect());
  // The cached tables, columns, indexes and keys are all cleared so that a table created since the
  // last lookup is found; the result is nullptr, with a failure recorded, when it is still
  // missing.
  source->tables.reset();
  source->Columns.reset();
  source->indexes.reset();
  source->fks.reset();
  TTable* table = source->GetTableByName(name);
  EXPECT_NE(table, nullptr) << name.toStdString();
  return table;
}

// With SQLite there is no server database, so the name is empty.
QString TSourceTargetLiveTest::TargetName() const { return targetMaria_ ? targetMaria_->name : QString(); }

void TSourceTargetLiveTest::CreatePeople() {
  Both(Ddl("CREATE TABLE people (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(100), born DATETIME NULL) "
           "DEFAULT CHARSET=utf8mb4",
           "CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, born DATETIME)"));
}

void TSourceTargetLiveTest::FillPeople() {
  const QString unicode = QStringLiteral("\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148 \u20ac \U0001F600");
  const QStringList names{QString(), QStringLiteral("O'Brien"), QStringLiteral("C:\\temp\\new"),
                          QStringLiteral("ends with \\"), unicode, QStringLiteral("two\nlines\tand '' \\' quotes")};
  const QStringList born{QString(), QStringLiteral("2024-03-05 14:37:52"), QString(), QStringLiteral("1999-12-31 23:59:59"),
                         QStringLiteral("2000-01-01 00:00:00"), QString()};
  // The ids are set explicitly as 5 + 2·i, giving 5, 7, 9, 11, 13, 15; a null QString in either
  // list becomes the literal NULL, and every other value is quoted through the source's fValue.
  for (int i = 0; i < names.size(); ++i)
    RunOrFail(*source, QStringLiteral("INSERT INTO people (id, name, born) VALUES (%1, %2, %3)")
                           .arg(5 + 2 * i)
                           .arg(names[i].isNull() ? QStringLiteral("NULL") : source->fValue(names[i]),
                                born[i].isNull() ? QStringLiteral("NULL") : source->fValue(born[i])));
}
