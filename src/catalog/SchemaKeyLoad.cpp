// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/SchemaKeyLoad.h"

#include "catalog/CatalogRows.h"
#include "catalog/KeyCatalogSql.h"
#include "catalog/KeyRows.h"
#include "catalog/TDb.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlLiteral.h"
#include "foundation/sql/TDbConnection.h"
#include "foundation/sql/TDbTask.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/TStopwatch.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace {
enum class TPhase { InnoDb, Views, MsSql };

// A statement the database thread ran, logged on the window's thread.
struct TRanStatement {
  QString text;
  qint64 rows = 0;
  double ms = 0;
  QString error;  // empty when it ran
};
} // namespace

struct TSchemaKeyLoad::TState {
  TDb* db = nullptr;  // window's thread only
  TDbConnection* connection = nullptr;
  // The database the load began on: a step that finds the connection pointed elsewhere (a
  // command connected to another database meanwhile) reads nothing.
  QString database;
  QString host;
  std::atomic<bool> cancelled{false};
  // Between two steps only one thread at a time touches the rest: the database thread while
  // a step runs, the window's thread after it.
  TPhase phase = TPhase::Views;
  QStringList tables;  // the table list's names, in its order
  int perStatement = TSchemaKeyLoad::kTablesPerStatement;
  int next = 0;  // the first table of the next information_schema statement
  bool finished = false;
  std::optional<bool> innoDb;  // what the InnoDB dictionary said
  QString failure;             // a step failed: the load ends without keys
  TKeyRows rows;
  std::unique_ptr<TCatalogMap<TFk>> keys;  // made of the rows at the end, on the database thread
  std::vector<TRanStatement> ran;
  std::unique_ptr<TSql> runner;

  int Statements() const { return (static_cast<int>(tables.size()) + perStatement - 1) / perStatement; }
  int Total() const { return Statements() + (phase == TPhase::Views ? 0 : 1); }
  int Done() const { return finished ? Total() : next / perStatement; }

  // On the database thread.
  void Step() {
    if (cancelled.load()) return;
    const QSqlDatabase current = connection->Database();
    if (current.databaseName() != database || current.hostName() != host) {
      failure = QStringLiteral("The connection went to another database while the foreign keys were read.");
      finished = true;
      return;
    }
    auto open = [this](ISqlRunner& r) {
      const TStopwatch watch = TStopwatch::StartNew();
      try {
        r.OpenUnlogged();
      } catch (const ESqlError& e) {
        ran.push_back({r.Text(), 0, watch.ElapsedMs(), e.Message()});
        throw;
      }
      ran.push_back({r.Text(), r.RecordCount(), watch.ElapsedMs(), QString()});
    };
    try {
      switch (phase) {
        case TPhase::InnoDb:
          try {
            rows = ReadInnoDbKeyRows(*runner, open);
            innoDb = true;
            finished = true;
          } catch (const ESqlError&) {
            // The account may not read the dictionary: the views, from the next step on.
            innoDb = false;
            phase = TPhase::Views;
          }
          break;
        case TPhase::Views: {
          QStringList literals;
          for (const QString& name : tables.mid(next, perStatement)) literals << SqlQuoteValue(name, TEngine::MySql);
          runner->SetText(MySqlTablesFksSql(literals));
          open(*runner);
          AppendKeyRows(*runner, rows);
          next += perStatement;
          finished = next >= tables.size();
          break;
        }
        case TPhase::MsSql:
          runner->SetText(MsSqlFksSql());
          open(*runner);
          AppendKeyRows(*runner, rows);
          finished = true;
          break;
      }
      if (finished) keys = KeyMapOfRows(rows);
    } catch (const ESqlError& e) {
      failure = e.Message();
      finished = true;
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
      finished = true;
    }
  }
};

TSchemaKeyLoad::TSchemaKeyLoad() : self_(std::make_shared<TSchemaKeyLoad*>(this)) {}

TSchemaKeyLoad::~TSchemaKeyLoad() {
  Cancel();
  *self_ = nullptr;  // steps that end later find no load
}

bool TSchemaKeyLoad::Running() const { return state_ != nullptr; }

void TSchemaKeyLoad::Cancel() {
  if (!state_) return;
  state_->cancelled.store(true);
  state_.reset();
}

bool TSchemaKeyLoad::Start(TDb& db, TDbConnection& connection) {
  Cancel();
  if (db.catalogRunner != nullptr || !db.tables) return false;
  auto state = std::make_shared<TState>();
  switch (db.Engine()) {
    case TEngine::MySql: {
      if ((db.fks && !db.keysByTable) || db.tables->empty()) return false;
      db.keysByTable = true;
      state->phase = db.innoDbKeys.value_or(true) && HasInnoDbKeyViews(connection.ServerVersion())
                         ? TPhase::InnoDb
                         : TPhase::Views;
      state->perStatement = std::max(1, tablesPerStatement_);
      state->tables.reserve(static_cast<qsizetype>(db.tables->size()));
      for (const auto& table : *db.tables) state->tables << table->Name;
      break;
    }
    case TEngine::MsSql:
      if (db.fks) return false;
      state->phase = TPhase::MsSql;
      break;
    case TEngine::Postgres:  // the catalog lists a whole schema's keys at once, quickly
    case TEngine::Sqlite:
    case TEngine::Firebird:
      return false;
  }
  state->db = &db;
  state->connection = &connection;
  state->database = connection.Settings().databaseName;
  state->host = connection.Settings().hostName;
  state->runner = std::make_unique<TSql>(connection);
  state_ = state;
  PostStep();
  return true;
}

void TSchemaKeyLoad::PostStep() {
  const std::shared_ptr<TState> state = state_;
  QObject* app = QCoreApplication::instance();
  state->connection->Post(QStringLiteral("Reading the foreign keys"), [self = self_, state, app] {
    state->Step();
    // The window's thread takes it from here (the load may be gone by then).
    QMetaObject::invokeMethod(
        app,
        [self, state] {
          if (*self != nullptr) (*self)->StepDone(state);
        },
        Qt::QueuedConnection);
  });
}

void TSchemaKeyLoad::StepDone(const std::shared_ptr<TState>& state) {
  if (state != state_ || state->cancelled.load()) return;  // cancelled, or another load since
  for (const TRanStatement& statement : state->ran) {
    Log().AddSql(statement.text);
    if (statement.error.isEmpty())
      Log().AddNote(ISqlRunner::SelectedRowsNote(statement.rows, statement.ms));
    else
      Log().AddErrorLine(statement.error);
  }
  state->ran.clear();
  TDb& db = *state->db;
  if (state->innoDb.has_value()) db.innoDbKeys = state->innoDb;
  if (!state->finished) {
    if (hooks_.progress) hooks_.progress(state->Done(), state->Total());
    if (state == state_) PostStep();  // unless the hook cancelled it
    return;
  }
  state_.reset();
  if (!state->failure.isEmpty()) {
    // The record goes on reading keys table by table; nothing is shown.
    Log().AddErrorLine(state->failure);
  } else if (db.keysByTable || !db.fks) {
    db.InstallSchemaKeys(std::move(state->keys));
  }
  if (hooks_.loaded) hooks_.loaded();
}
