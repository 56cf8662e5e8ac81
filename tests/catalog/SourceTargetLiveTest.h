// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests that copy rows between two databases of one engine, SQLite files or fresh databases
// on the MariaDB test server: a source and an empty target, each test run once per engine.
#include "CatalogTestSupport.h"
#include "support/MariaDbTestServer.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct TSourceTargetCase {
  const char* name;
  bool mariaDb;
};

// Every row of a query on the live connection, its cells joined by "|", NULL as "NULL"; a
// failing query fails the test.
QStringList LiveRows(TDb& db, const QString& query);

class TSourceTargetLiveTest : public TLiveCatalogTest, public ::testing::WithParamInterface<TSourceTargetCase> {
protected:
  void SetUp() override;
  bool Maria() const { return GetParam().mariaDb; }
  // The engine's form of a statement: MariaDB's or SQLite's.
  QString Ddl(const char* maria, const char* sqlite) const { return QString::fromUtf8(Maria() ? maria : sqlite); }
  // Runs a statement on the source and the target.
  void Both(const QString& statement);
  // The source's table, read afresh from the catalog.
  TTable* SourceTable(const QString& name);
  // The target's database name on the MariaDB server.
  QString TargetName() const;
  // The table people (an auto-increment key, a name, a date) on both sides …
  void CreatePeople();
  // … and six rows of every kind of value in the source: NULL, an apostrophe, backslashes,
  // Unicode, dates.
  void FillPeople();

  TDb* source = nullptr;
  TDb* target = nullptr;
  TMariaDbTestServer server_;
  QTemporaryDir dir_;

private:
  std::unique_ptr<TFreshMariaDb> sourceMaria_;
  std::unique_ptr<TFreshMariaDb> targetMaria_;
  std::unique_ptr<TDb> sourceSqlite_;
  std::unique_ptr<TDb> targetSqlite_;
};

inline const QString kPeopleRows = QStringLiteral("SELECT id, name, born FROM people ORDER BY id");
inline const QString kPeopleValues = QStringLiteral("SELECT name, born FROM people ORDER BY id");

// The two engines, for INSTANTIATE_TEST_SUITE_P.
inline auto SourceTargetEngines() {
  return ::testing::Values(TSourceTargetCase{"SQLite", false}, TSourceTargetCase{"MariaDB", true});
}
