// SPDX-License-Identifier: GPL-3.0-or-later
// Statements from outside the user's typing on a real PostgreSQL server: PostgreSQL's file,
// program and remote readers are refused before anything runs, and what runs cannot write.
#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"

#include "catalog/TDb.h"
#include "data/ReadOnlyRun.h"
#include "foundation/sql/TSql.h"

#include <gtest/gtest.h>

namespace {
using PostgresReadOnlyRunTest = TLiveCatalogTest;

TEST_F(PostgresReadOnlyRunTest, FileProgramAndRemoteReadersAreRefusedAndTablesStay) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE t (id serial PRIMARY KEY, v text)"));
  RunOrFail(db, QStringLiteral("INSERT INTO t (v) VALUES ('a'), ('b')"));
  // Each statement reads files, runs programs, uses large objects, opens a remote link, sleeps,
  // runs COPY to or from a file or program, or adds a second statement after a harmless one. Even
  // the quoted "pg_sleep" form must be caught. Each must come back with a refusal, and the
  // callback must never run.
  for (const char* statement :
       {"SELECT pg_read_file('/etc/passwd')", "SELECT pg_read_binary_file('/etc/passwd')", "SELECT * FROM pg_ls_dir('.')",
        "SELECT pg_stat_file('postgresql.conf')", "SELECT lo_import('/etc/passwd')", "SELECT lo_export(1, '/tmp/kestrel_x')",
        "SELECT * FROM dblink('dbname=postgres', 'DROP TABLE t') AS x(a text)", "SELECT pg_sleep(30)",
        "SELECT \"pg_sleep\"(30)", "COPY t TO '/tmp/kestrel_x'", "COPY t FROM PROGRAM 'id'",
        "SELECT * FROM t; COPY t TO PROGRAM 'id'", "SELECT 1; DROP TABLE t"}) {
    SCOPED_TRACE(statement);
    bool ran = false;
    const TReadOnlyRunResult result = RunReadOnly(db, sql, QString::fromUtf8(statement), [&](ISqlRunner&) { ran = true; });
    EXPECT_FALSE(result.refusal.isEmpty());
    EXPECT_FALSE(ran);
  }
  // Both rows of t are still there after all the refused statements.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT v FROM t ORDER BY id")), QStringLiteral("a|b"));

  // What passes the check still cannot write: the session is a read-only transaction.
  const TReadOnlyRunResult write = RunReadOnly(db, sql, QStringLiteral("SELECT nextval('t_id_seq')"), [](ISqlRunner& runner) {
    runner.SetText(QStringLiteral("SELECT nextval('t_id_seq')"));
    runner.Open();
  });
  // nextval passes the check, so there is no refusal, but the server rejects the write inside the
  // read-only transaction and the message lands in error.
  EXPECT_TRUE(write.refusal.isEmpty());
  EXPECT_TRUE(write.error.contains(QStringLiteral("read-only transaction"))) << write.error.toStdString();
  // The sequence stays at 2 from the two inserted rows, so nextval never advanced it.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT last_value FROM t_id_seq")), QStringLiteral("2"));
  QString rows;
  const TReadOnlyRunResult read = RunReadOnly(db, sql, QStringLiteral("SELECT count(*) FROM t"), [&](ISqlRunner& runner) {
    runner.SetText(QStringLiteral("SELECT count(*) FROM t"));
    runner.Open();
    rows = runner.Fields(0).AsString();
  });
  // A plain read passes, runs in the callback and sees both rows.
  EXPECT_TRUE(read.Ok()) << read.error.toStdString();
  EXPECT_EQ(rows, QStringLiteral("2"));
  // Once RunReadOnly returns, the session is no longer read-only, so later statements on the same
  // connection can write again.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SHOW transaction_read_only")), QStringLiteral("off"));
}
} // namespace
