// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TDbConnection.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/CommandPace.h"
#include "foundation/sql/DbCancel.h"
#include "foundation/sql/MariaDbBatch.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqliteBatch.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TDbTask.h"

#include <QSqlError>
#include <QSqlQuery>
#include <mysql.h>

TDbConnection dbConnection;

TDbConnection::TDbConnection(const QString& connectionName) : connectionName_(connectionName) {}

// Nothing of Qt's connection registry is touched here: at program exit that registry may
// already be gone. Close() removes the connection while the program runs. The database
// thread ends first (the worker is the last member).
TDbConnection::~TDbConnection() { JoinCanceller(); }

void TDbConnection::Run(const QString& what, const std::function<void()>& work) {
  if (worker_.OnThread()) {
    work();
    return;
  }
  ThrowIfCommandStopped();  // Esc stopped the command between two of its statements
  int transactionBefore = -1;
  auto task = std::make_shared<TDbTask>(what, [this, &work, &transactionBefore] {
    transactionBefore = InTransactionHere(Database(), Engine(), false);
    RunHere(work);
  });
  worker_.Post(task);
  WaitForTask(*this, *task);
  JoinCanceller();
  if (!task->Failed()) return;
  try {
    task->RethrowFailure();
  } catch (const ESqlConnectionLost&) {
    // Said also while the log is paused for a statement's own lines.
    const bool writing = Log().canWrite;
    Log().Start();
    Log().AddNote(QStringLiteral("The connection to the server was lost; the next statement connects again."));
    Log().canWrite = writing;
    throw;
  } catch (const std::exception&) {
    if (!task->CancelRequested()) throw;
  }
  // The statement stopped because the user asked: say so once, and what became of an open
  // transaction.
  int transactionAfter = -1;
  try {
    Run(QStringLiteral("Reading the transaction state"),
        [this, &transactionAfter] { transactionAfter = InTransactionHere(Database(), Engine(), true); });
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): the state stays unknown
  }
  const QString note = CancelledTransactionNote(transactionBefore, transactionAfter);
  throw ESqlCancelled(SqlLayerMessage(CancelledMessage(task->ElapsedMs()) + (note.isEmpty() ? QString() : QStringLiteral(". ") + note)));
}

std::shared_ptr<TDbTask> TDbConnection::Post(const QString& what, const std::function<void()>& work) {
  auto task = std::make_shared<TDbTask>(what, [this, work] { RunHere(work); });
  worker_.Post(task);
  return task;
}

void TDbConnection::RunHere(const std::function<void()>& work) {
  try {
    work();
  } catch (const ESqlConnectionLost&) {
    CloseHere();
    throw;
  }
}

std::shared_ptr<TDbTask> TDbConnection::RunningTask() const { return worker_.Current(); }

TCancelOutcome TDbConnection::Cancel() {
  const std::shared_ptr<TDbTask> task = RunningTask();
  if (!task || task->Done()) return TCancelOutcome::NothingRunning;
  task->RequestCancel();
  switch (Engine()) {
    case TEngine::Sqlite:
      InterruptSqlite(sqliteHandle_.load());
      return TCancelOutcome::Sent;
    case TEngine::MySql: {
      const qint64 id = ServerConnectionId();
      if (id <= 0) return TCancelOutcome::NotPossible;
      const std::lock_guard<std::mutex> lock(cancellerMutex_);
      if (canceller_.joinable()) canceller_.join();
      canceller_ = std::thread([this, task, settings = settings_, id] {
        // The server could not be told: it is out of reach, so the connection is ended.
        if (!KillMySqlQuery(settings, id) && !task->Done()) Abort();
      });
      return TCancelOutcome::Sent;
    }
    case TEngine::Firebird:
      if (CancelFirebird(firebirdHandle_.load())) return TCancelOutcome::Sent;
      break;
    case TEngine::Postgres:
      if (postgresCancel_.Send()) return TCancelOutcome::Sent;
      break;
    case TEngine::MsSql:  // the ODBC statement's own cancel, below
      break;
  }
  if (task->RunEngineCancel()) return TCancelOutcome::Sent;
  return TCancelOutcome::NotPossible;
}

bool TDbConnection::Abort() {
  const int socket = mysqlSocket_.load();
  if (socket < 0) return false;
  ShutDownSocket(socket);
  return true;
}

void TDbConnection::JoinCanceller() {
  const std::lock_guard<std::mutex> lock(cancellerMutex_);
  if (canceller_.joinable()) canceller_.join();
}

namespace {
// The MySQL and Firebird client libraries set themselves up (the TLS library, thread keys)
// once per process, on the thread that first makes one of their drivers, and that thread
// keeps part of it for its life; a database thread that ended with it left the sanitizer
// with memory it could not account for, or could not even read. The caller's thread, which
// lives as long as the program, does the set-up here.
void SetUpClientLibraryHere(const QString& qtDriver) {
  static std::once_flag mySql;
  static std::once_flag firebird;
  std::once_flag* once = nullptr;
  if (const std::optional<TEngine> engine = EngineOfQtDriver(qtDriver)) {
    switch (*engine) {
      case TEngine::MySql: once = &mySql; break;
      case TEngine::Firebird: once = &firebird; break;
      case TEngine::MsSql:
      case TEngine::Sqlite:
      case TEngine::Postgres: break;
    }
  }
  if (once == nullptr) return;
  std::call_once(*once, [&qtDriver] {
    const QString name = QStringLiteral("kestrel_client_library_setup");
    QSqlDatabase::addDatabase(qtDriver, name);
    QSqlDatabase::removeDatabase(name);
  });
}
} // namespace

bool TDbConnection::Open(const TConnectionSettings& settings, QString* error) {
  SetUpClientLibraryHere(settings.qtDriver);
  TConnectionSettings wanted = settings;
  if (!wanted.engine) wanted.engine = EngineOfQtDriver(wanted.qtDriver);
  bool opened = false;
  QString message;
  // Written here, on the caller's thread, which is the one that reads them.
  settings_ = wanted;
  Run(QStringLiteral("Connecting to %1").arg(wanted.hostName.isEmpty() ? wanted.databaseName : wanted.hostName),
      [&] { opened = OpenHere(wanted, &message); });
  if (error) *error = message;
  return opened;
}

bool TDbConnection::OpenHere(const TConnectionSettings& wanted, QString* error) {
  if (created_ && createdDriver_.compare(wanted.qtDriver, Qt::CaseInsensitive) != 0) CloseHere();
  if (!created_ || !QSqlDatabase::contains(connectionName_)) {
    QSqlDatabase::addDatabase(wanted.qtDriver, connectionName_);
    created_ = true;
    createdDriver_ = wanted.qtDriver;
  }
  connected_ = false;
  sqliteHandle_ = nullptr;
  serverId_ = 0;
  {
    const std::lock_guard lock(versionMutex_);
    serverVersion_.clear();
  }
  firebirdHandle_ = 0;
  mysqlSocket_ = -1;
  postgresCancel_.Release();

  QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
  if (db.isOpen()) db.close();
  if (!db.isValid()) {
    *error = QStringLiteral("The database driver %1 is not available.").arg(wanted.qtDriver);
    return false;
  }
  db.setHostName(wanted.hostName);
  db.setPort(wanted.port > 0 ? wanted.port : -1);
  db.setUserName(wanted.userName);
  db.setPassword(wanted.password);
  db.setDatabaseName(wanted.databaseName);
  db.setConnectOptions(wanted.connectOptions);
  if (!db.open()) {
    *error = db.lastError().text();
    return false;
  }
  error->clear();
  if (wanted.engine == TEngine::Sqlite) {
    sqliteHandle_ = SqliteHandle(db);
    // Said either way, so the connection does not depend on how the library was built.
    QSqlQuery pragma(db);
    if (!pragma.exec(wanted.enforceForeignKeys ? QStringLiteral("PRAGMA foreign_keys = ON")
                                               : QStringLiteral("PRAGMA foreign_keys = OFF"))) {
      *error = pragma.lastError().text();
      db.close();
      sqliteHandle_ = nullptr;
      return false;
    }
  }
  if (wanted.engine == TEngine::Firebird) firebirdHandle_ = FirebirdHandle(db);
  if (wanted.engine == TEngine::Postgres) {
    postgresCancel_.Attach(db);
    SilencePostgresNotices(db);
  }
  if (wanted.engine == TEngine::MySql) {
    QSqlQuery id(db);
    if (id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next()) serverId_ = id.value(0).toLongLong();
    if (MYSQL* handle = MariaDbHandle(db)) {
      const std::lock_guard lock(versionMutex_);
      serverVersion_ = QString::fromUtf8(mysql_get_server_info(handle));
    }
    mysqlSocket_ = MySqlSocket(db);
  }
  connected_ = true;
  return true;
}

QString TDbConnection::ServerVersion() const {
  const std::lock_guard lock(versionMutex_);
  return serverVersion_;
}

void TDbConnection::Close() {
  Run(QStringLiteral("Disconnecting"), [this] { CloseHere(); });
}

void TDbConnection::CloseHere() {
  // Whatever the connection went through (an SSH tunnel) goes with it, once the close is done (at the end of this call).
  std::shared_ptr<void> held;
  {
    const std::lock_guard lock(heldMutex_);
    held = std::move(held_);
  }
  connected_ = false;
  sqliteHandle_ = nullptr;
  serverId_ = 0;
  {
    const std::lock_guard lock(versionMutex_);
    serverVersion_.clear();
  }
  firebirdHandle_ = 0;
  mysqlSocket_ = -1;
  postgresCancel_.Release();
  if (!created_) return;
  {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
  created_ = false;
}

void TDbConnection::HoldWhileOpen(std::shared_ptr<void> resource) {
  const std::lock_guard lock(heldMutex_);
  held_ = std::move(resource);
}

QSqlDatabase TDbConnection::Database() const {
  if (!created_) return {};
  return QSqlDatabase::database(connectionName_, false);
}
