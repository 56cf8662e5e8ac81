// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlTestSupport.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedClock.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// Fixtures and helpers for the SQL runner tests. Each fixture installs scripted message boxes and
// a scripted clock and clears the activity log before a test; after it, the fixture closes the
// connection and clears the log again. The MariaDB and PostgreSQL fixtures connect on demand
// through ConnectFresh and create a uniquely named database or schema, so tests don't share
// tables. TearDown drops that database or schema before the base teardown closes the connection.
// Exec and Scalar run SQL straight through Qt inside connection_.Run.
QStringList LogLines() {
  QStringList lines;
  if (!Log().Visible()) return lines;
  for (int r = 0; r < Log().RowCount(); ++r) lines << Log().Cell(1, r);
  return lines;
}

QString SelectedNote(qint64 rows) {
  return QStringLiteral("/* Selected rows: %1%2(0.000 s.) */").arg(rows).arg(QString(36, QLatin1Char(' ')));
}

QString AffectedNote(qint64 rows) {
  return QStringLiteral("/* Rows affected: %1%2(0.000 s.) */").arg(rows).arg(QString(36, QLatin1Char(' ')));
}

void TSqlTestBase::SetUp() {
  auto boxes = std::make_unique<TScriptedMessageBoxes>();
  // Platform takes ownership of the boxes; boxes_ keeps a raw pointer so tests can read what was
  // shown.
  boxes_ = boxes.get();
  Platform().setMessageBoxes(std::move(boxes));
  Platform().setClock(std::make_unique<TScriptedClock>());
  Log().Reset();
}

void TSqlTestBase::TearDown() {
  connection_.Close();
  Log().Reset();
}

void TSqlTestBase::Exec(const QString& statement) {
  // The error is carried out of the lambda so the assertion fails here rather than only returning
  // from the lambda.
  QString error;
  connection_.Run(statement, [&] {
    QSqlQuery q(connection_.Database());
    if (!q.exec(statement)) error = q.lastError().text() + QStringLiteral(" in ") + statement;
  });
  // An ASSERT only leaves Exec, so callers that go on check HasFailure.
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

QString TSqlTestBase::Scalar(const QString& statement) {
  QString error;
  QString value;
  connection_.Run(statement, [&] {
    QSqlQuery q(connection_.Database());
    // A query that returns no row also counts as an error, and the caller then gets an empty
    // value.
    if (!q.exec(statement) || !q.next())
      error = q.lastError().text() + QStringLiteral(" in ") + statement;
    else
      value = q.value(0).toString();
  });
  // ADD_FAILURE lets the test go on with the empty value.
  if (!error.isEmpty()) ADD_FAILURE() << error.toStdString();
  return value;
}

void TSqliteTest::SetUp() {
  TSqlTestBase::SetUp();
  ASSERT_TRUE(dir_.isValid());
  TConnectionSettings s;
  s.qtDriver = QStringLiteral("QSQLITE");
  s.databaseName = dir_.filePath(QStringLiteral("test.db"));
  QString error;
  ASSERT_TRUE(connection_.Open(s, &error)) << error.toStdString();
  ASSERT_EQ(connection_.Engine(), TEngine::Sqlite);
}

bool TMariaDbTest::ConnectFresh() {
  // Without a server, false with no failure unless the server is required, so the macro skips
  // instead of failing.
  if (!TMariaDbTestServer::Find(server_)) {
    if (TMariaDbTestServer::Required()) ADD_FAILURE() << "the MariaDB test server is not running";
    return false;
  }
  // Connects first with no database chosen, creates a fresh one, then reopens on it.
  TConnectionSettings s = ServerSettings();
  QString error;
  if (!connection_.Open(s, &error)) {
    ADD_FAILURE() << error.toStdString();
    return false;
  }
  // Twelve hex digits of a UUID make the name unique per test.
  database_ = QStringLiteral("kestrel_sql_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
  Exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database_));
  // Exec only returned from itself on failure, so its failure is checked here.
  if (HasFailure()) return false;
  s.databaseName = database_;
  if (!connection_.Open(s, &error)) {
    ADD_FAILURE() << error.toStdString();
    return false;
  }
  // Another engine yields false without a failure, which the macro turns into a skip.
  return connection_.Engine() == TEngine::MySql;
}

TConnectionSettings TMariaDbTest::ServerSettings(const QString& database) const {
  TConnectionSettings s;
  s.qtDriver = QStringLiteral("QMARIADB");
  s.hostName = server_.host;
  s.port = server_.port;
  s.userName = server_.user;
  s.password = server_.password;
  s.databaseName = database;
  return s;
}

void TMariaDbTest::TearDown() {
  // Drops only what this test created and only on a live connection; the drop's result is ignored.
  if (!database_.isEmpty() && connection_.Connected()) {
    connection_.Run(QString(), [this] { QSqlQuery(connection_.Database()).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database_)); });
  }
  TSqlTestBase::TearDown();
}

bool TPostgresTest::ConnectFresh() {
  if (!TPostgresTestServer::Find(server_)) {
    if (TPostgresTestServer::Required()) ADD_FAILURE() << "the PostgreSQL test server is not running";
    return false;
  }
  QString error;
  if (!connection_.Open(ServerSettings(), &error)) {
    ADD_FAILURE() << error.toStdString();
    return false;
  }
  // The schema lives in the shared "postgres" database and goes first on the search path, so
  // unqualified tables land in it.
  schema_ = QStringLiteral("kestrel_sql_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
  Exec(QStringLiteral("CREATE SCHEMA %1").arg(schema_));
  Exec(QStringLiteral("SET search_path TO %1").arg(schema_));
  // A failure in either Exec or another engine yields false.
  return !HasFailure() && connection_.Engine() == TEngine::Postgres;
}

TConnectionSettings TPostgresTest::ServerSettings() const {
  TConnectionSettings s;
  s.qtDriver = QStringLiteral("QPSQL");
  s.hostName = server_.host;
  s.port = server_.port;
  s.userName = server_.user;
  s.password = server_.password;
  s.databaseName = QStringLiteral("postgres");
  return s;
}

void TPostgresTest::TearDown() {
  if (!schema_.isEmpty() && connection_.Connected()) {
    connection_.Run(QString(), [this] {
      QSqlQuery q(connection_.Database());
      // Ends any transaction the test left open, since PostgreSQL rejects statements inside an
      // aborted one; its error is ignored when none is open.
      q.exec(QStringLiteral("ROLLBACK"));
      q.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema_));
    });
  }
  TSqlTestBase::TearDown();
}
