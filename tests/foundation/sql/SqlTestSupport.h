// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared set-up of the runner tests: a standing clock (durations read 0.000 s.), scripted
// message boxes, a fresh activity log, and connections to a SQLite file or a fresh MariaDB
// database.
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "support/MariaDbTestServer.h"
#include "support/PostgresTestServer.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Column 1 of every log row (nothing when the log is hidden).
QStringList LogLines();
// The "Selected rows"/"Rows affected" notes as they read with a standing clock.
QString SelectedNote(qint64 rows);
QString AffectedNote(qint64 rows);

class TSqlTestBase : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Runs statements through Qt directly (no log), failing the test on an error.
  void Exec(const QString& statement);
  QString Scalar(const QString& statement);

  TScriptedMessageBoxes* boxes_ = nullptr;
  TDbConnection connection_{QStringLiteral("kestrel_test_runner")};
  TSql runner_{connection_};
};

class TSqliteTest : public TSqlTestBase {
protected:
  void SetUp() override;
  QTemporaryDir dir_;
};

class TMariaDbTest : public TSqlTestBase {
protected:
  // Connects to a fresh database; false (with the test failed or skipped) without a server.
  bool ConnectFresh();
  void TearDown() override;
  // The settings that reach the test server's `database` (none: no database chosen).
  TConnectionSettings ServerSettings(const QString& database = QString()) const;
  QString database_;
  TMariaDbTestServer server_;
};

class TPostgresTest : public TSqlTestBase {
protected:
  // Connects to the test server's database "postgres" with a fresh schema first on the search
  // path; false (with the test failed or skipped) without a server.
  bool ConnectFresh();
  void TearDown() override;
  TConnectionSettings ServerSettings() const;
  QString schema_;
  TPostgresTestServer server_;
};

#define KESTREL_CONNECT_POSTGRES()                                            \
  if (!ConnectFresh()) {                                                      \
    if (!HasFailure()) GTEST_SKIP() << "no PostgreSQL test server configured"; \
    return;                                                                   \
  }

// The MariaDB tests start with this: fails or skips the test without a server.
#define KESTREL_CONNECT_MARIADB()                                          \
  if (!ConnectFresh()) {                                                   \
    if (!HasFailure()) GTEST_SKIP() << "no MariaDB test server configured"; \
    return;                                                                \
  }

// A SQLite query that runs for minutes unless stopped.
inline const QString kSqliteLong = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000000000) SELECT count(*) FROM n");
