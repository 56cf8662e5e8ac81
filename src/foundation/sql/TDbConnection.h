// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A live database connection on a thread of its own. Qt cannot switch a connection to
// another driver, so the holder re-creates its QSqlDatabase (always under the same
// connection name) whenever the Qt driver changes, and reuses it otherwise.
//
// Everything that touches the Qt connection or the engine's handle runs on the connection's
// database thread: Open, Close and the work handed to Run. Callers keep calling as if the
// work ran in place; Run waits for it. On the user-interface thread the wait keeps the
// window drawn and offers Cancel (see StatementWait.h).
#include "foundation/sql/Engine.h"
#include "foundation/sql/PostgresHandle.h"
#include "foundation/sql/TDbWorker.h"

#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class TDbTask;

// Everything the holder needs to open a connection. `engine` tells the runner which
// database it talks to.
struct TConnectionSettings {
  QString qtDriver;        // "QMARIADB", "QMYSQL", "QODBC", "QSQLITE", "QIBASE", "QPSQL"
  QString hostName;
  int port = 0;            // 0 = the driver's default
  QString userName;
  QString password;
  QString databaseName;    // a file path for SQLite, an ODBC connection string for QODBC
  QString connectOptions;  // Qt's semicolon-separated driver options
  std::optional<TEngine> engine;  // empty: the engine of qtDriver
  bool enforceForeignKeys = false;  // SQLite: PRAGMA foreign_keys on the new connection
};

// What a cancel request could do.
enum class TCancelOutcome {
  NothingRunning,  // no statement runs on the connection
  Sent,            // the engine was told to stop the statement
  NotPossible      // the engine offers no way to stop it; it runs to its end
};

class TDbConnection {
public:
  explicit TDbConnection(const QString& connectionName = QStringLiteral("kestrel"));
  ~TDbConnection();
  TDbConnection(const TDbConnection&) = delete;
  TDbConnection& operator=(const TDbConnection&) = delete;

  // Applies the settings and opens the connection (closing an open one first). On failure
  // returns false and, when `error` is given, puts the driver's message there.
  bool Open(const TConnectionSettings& settings, QString* error = nullptr);
  void Close();
  bool Connected() const { return connected_.load(std::memory_order_acquire); }

  // Runs `work` on the database thread and waits for it; its failure is rethrown here. A
  // call from the database thread itself runs in place. `what` is what the progress window
  // shows while it runs. Engine failures that mean the connection is gone close it, so the
  // next connect opens it anew.
  void Run(const QString& what, const std::function<void()>& work);
  // Hands `work` to the database thread without waiting: it runs after the work handed over
  // before it, and what is handed over later runs after it. Its failure stays in the task.
  std::shared_ptr<TDbTask> Post(const QString& what, const std::function<void()>& work);
  // The Qt connection; valid on the database thread only, and only after an Open.
  QSqlDatabase Database() const;
  bool OnDatabaseThread() const { return worker_.OnThread(); }

  // The task running on the database thread now, if any.
  std::shared_ptr<TDbTask> RunningTask() const;
  // Asks the engine to stop the running statement (from any thread). On MySQL/MariaDB, when
  // the stop cannot reach the server, the connection is ended (Abort).
  TCancelOutcome Cancel();
  // Ends a MySQL/MariaDB connection at once from any thread: a statement that waits for a
  // server gone out of reach fails with a lost connection. False for other engines.
  bool Abort();

  // Keeps `resource` (the SSH tunnel the connection goes through) until the connection is
  // closed or lost.
  void HoldWhileOpen(std::shared_ptr<void> resource);

  // The engine of the last Open (SQLite's rules before the first one, when nothing can run).
  TEngine Engine() const { return settings_.engine.value_or(TEngine::Sqlite); }
  QString QtDriver() const { return settings_.qtDriver; }
  const TConnectionSettings& Settings() const { return settings_; }
  QString ConnectionName() const { return connectionName_; }
  // The server's id of this connection (MySQL/MariaDB), 0 when unknown.
  qint64 ServerConnectionId() const { return serverId_.load(std::memory_order_relaxed); }
  // The server's version text (MySQL/MariaDB: "10.11.6-MariaDB-..." or "8.0.36"), empty when unknown.
  QString ServerVersion() const;
  // While on, every batch on this connection must be one read-only query (see
  // ISqlRunner::SetSingleReadOnlyQuery).
  void SetSingleReadOnlyQuery(bool on) { singleReadOnly_ = on; }
  bool SingleReadOnlyQuery() const { return singleReadOnly_.load(); }

private:
  bool OpenHere(const TConnectionSettings& wanted, QString* error);
  void CloseHere();
  // Runs work on the database thread; a lost connection is closed (the next connect opens it anew).
  void RunHere(const std::function<void()>& work);
  void JoinCanceller();

  QString connectionName_;
  TConnectionSettings settings_;
  bool created_ = false;    // database thread only
  QString createdDriver_;   // database thread only: the Qt driver of the created connection
  std::atomic<bool> connected_{false};
  std::atomic<void*> sqliteHandle_{nullptr};
  std::atomic<qint64> serverId_{0};
  std::atomic<quint64> firebirdHandle_{0};
  std::atomic<int> mysqlSocket_{-1};
  TPostgresCanceller postgresCancel_;
  std::atomic<bool> singleReadOnly_{false};
  std::mutex heldMutex_;
  std::shared_ptr<void> held_;
  mutable std::mutex versionMutex_;
  QString serverVersion_;
  std::mutex cancellerMutex_;
  std::thread canceller_;  // the short-lived connection that stops a MySQL statement
  TDbWorker worker_;  // last: its thread ends before the rest goes
};

// The program's one live connection.
extern TDbConnection dbConnection;
