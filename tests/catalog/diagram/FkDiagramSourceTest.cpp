// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram's keys read from a real catalog: a composite key and a key to a table the
// catalog does not hold give the same areas on SQLite and on MariaDB.
#include "catalog/diagram/FkDiagramSource.h"

#include "../CatalogTestSupport.h"
#include "catalog/TDb.h"
#include "foundation/log/TLog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using FkDiagramSourceTest = TLiveCatalogTest;

const std::vector<TArea> kChildAreas = {{"parent", 15, 110, 353, 330}, {"ghost", 15, 360, 353, 580}};

void ExpectChild(TDb& db) {
  const TFkDiagramInput child = FkDiagramInputFor(db, QStringLiteral("child"));
  ASSERT_EQ(child.outgoing.size(), 2U);
  // Keys to listed tables come in catalog order, then those to tables the catalog lacks.
  EXPECT_EQ(child.outgoing[0].columns, QStringLiteral("x, y"));
  EXPECT_EQ(child.outgoing[0].referencedColumns, QStringLiteral("a, b"));
  EXPECT_EQ(child.outgoing[1].table, QStringLiteral("ghost"));
  EXPECT_TRUE(child.incoming.empty());
  EXPECT_EQ(FkDiagramLayout(child, 901, 600).areas, kChildAreas);

  const TFkDiagramInput parent = FkDiagramInputFor(db, QStringLiteral("parent"));
  EXPECT_EQ(QString(parent.pkColumns).remove(QLatin1Char(' ')), QStringLiteral("a,b"));
  ASSERT_EQ(parent.incoming.size(), 1U);
  EXPECT_EQ(parent.incoming[0].table, QStringLiteral("child"));

  // Drawn again: the catalog answers from its cache.
  const int rows = Log().RowCount();
  FkDiagramInputFor(db, QStringLiteral("child"));
  FkDiagramInputFor(db, QStringLiteral("parent"));
  EXPECT_EQ(Log().RowCount(), rows);
}

TEST_F(FkDiagramSourceTest, SqliteCompositeKeyAndAKeyToAMissingTable) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto db = SqliteRecord(dir.filePath(QStringLiteral("keys.db")));
  ASSERT_TRUE(db->dbConnect());
  Run(*db, {"CREATE TABLE parent (a INTEGER, b INTEGER, PRIMARY KEY (a, b))",
            ("CREATE TABLE child (id INTEGER PRIMARY KEY, x INTEGER, y INTEGER, z INTEGER, "
             "CONSTRAINT fk_a FOREIGN KEY (x, y) REFERENCES parent (a, b), "
             "CONSTRAINT fk_b FOREIGN KEY (z) REFERENCES ghost (id))")});
  ExpectChild(*db);
}

TEST_F(FkDiagramSourceTest, MariaDbCompositeKeyAndAKeyToAMissingTable) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  Run(db, {"CREATE TABLE parent (a INT, b INT, PRIMARY KEY (a, b))",
           "SET foreign_key_checks = 0",
           ("CREATE TABLE child (id INT PRIMARY KEY, x INT, y INT, z INT, "
            "CONSTRAINT fk_a FOREIGN KEY (x, y) REFERENCES parent (a, b), "
            "CONSTRAINT fk_b FOREIGN KEY (z) REFERENCES ghost (id))"),
           "SET foreign_key_checks = 1"});
  ExpectChild(db);
}
TEST_F(FkDiagramSourceTest, PostgresCompositeKeyAndAKeyToATableOfAnotherSchema) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TFreshPostgresSchema other(server);  // its table is not in the catalog of the first
  TDb& db = *fresh.record;
  ASSERT_TRUE(db.dbConnect());
  const std::string ghost = (db.fTable(other.name) + QStringLiteral(".ghost")).toStdString();
  Run(db, {"CREATE TABLE parent (a integer, b integer, PRIMARY KEY (a, b))",
           ("CREATE TABLE " + ghost + " (id integer PRIMARY KEY)").c_str(),
           ("CREATE TABLE child (id integer PRIMARY KEY, x integer, y integer, z integer, "
            "CONSTRAINT fk_a FOREIGN KEY (x, y) REFERENCES parent (a, b), "
            "CONSTRAINT fk_b FOREIGN KEY (z) REFERENCES " + ghost + " (id))").c_str()});
  ExpectChild(db);
}
}  // namespace
