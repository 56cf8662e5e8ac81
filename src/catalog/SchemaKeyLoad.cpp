// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/SchemaKeyLoad.h"

#include "catalog/CatalogListRows.h"
#include "catalog/CatalogRows.h"
#include "catalog/KeyCatalogSql.h"
#include "catalog/KeyRows.h"
#include "catalog/SchemaListsSql.h"
#include "catalog/TDb.h"
#include "catalog/TableCatalogSql.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/RanStatements.h"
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
enum class TPhase { InnoDb, Views, MsSqlKeys, Columns, Indexes };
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
  std::vector<TPhase> phases;  // what is still to read, the current phase first
  // The columns and indexes are read a share of the tables a statement (MySQL/MariaDB), or
  // the schema's in one statement each (MS SQL).
  bool chunked = false;
  QString schemaColumnsSql;  // the schema's statements when not chunked
  QString schemaIndexesSql;
  QStringList tables;          // the table list's names, in its order (chunked)
  int perStatement = TSchemaKeyLoad::kTablesPerStatement;
  int next = 0;  // the first table of the phase's next information_schema statement
  int done = 0;  // statements run
  bool finished = false;
  std::optional<bool> innoDb;  // what the InnoDB dictionary said
  QString failure;             // a step failed: the load ends without what it had not put in
  TKeyRows rows;
  // Made on the database thread at the end of their phase; taken by the window's thread.
  std::unique_ptr<TCatalogMap<TFk>> keys;
  bool keysTaken = false;
  bool readsColumns = false;  // the load has a columns (indexes) phase
  bool readsIndexes = false;
  std::unique_ptr<TCatalogMap<TColumn>> columns = std::make_unique<TCatalogMap<TColumn>>();
  std::unique_ptr<TCatalogMap<TIndex>> indexes = std::make_unique<TCatalogMap<TIndex>>();
  std::vector<TRanStatement> ran;
  std::unique_ptr<TSql> ownRunner;
  ISqlRunner* runner = nullptr;  // ownRunner, or the one the load was given

  int Statements() const { return (static_cast<int>(tables.size()) + perStatement - 1) / perStatement; }
  int StatementsOf(TPhase phase) const {
    switch (phase) {
      case TPhase::InnoDb:
      case TPhase::MsSqlKeys:
        return 1;
      case TPhase::Views:
        return Statements();
      case TPhase::Columns:
      case TPhase::Indexes:
        return chunked ? Statements() : 1;
    }
    return 0;
  }
  // The statements of the whole load as far as it is known: a refused dictionary adds the views'.
  int Total() const {
    if (finished) return done;
    int total = done;
    for (size_t i = 0; i < phases.size(); ++i) total += StatementsOf(phases[i]) - (i == 0 ? next / perStatement : 0);
    return total;
  }
  int Done() const { return done; }
  // The keys are read (or were not asked for): what is left is columns and indexes.
  bool KeysRead() const {
    return phases.empty() || phases.front() == TPhase::Columns || phases.front() == TPhase::Indexes;
  }

  // The phase's names as quoted literals, the next statement's share.
  QStringList NextLiterals() const {
    QStringList literals;
    for (const QString& name : tables.mid(next, perStatement)) literals << SqlQuoteValue(name, TEngine::MySql);
    return literals;
  }
  // The next statement of the columns (indexes) phase.
  QString ListsSql(TPhase phase) const {
    const bool columnsPhase = phase == TPhase::Columns;
    if (!chunked) return columnsPhase ? schemaColumnsSql : schemaIndexesSql;
    return columnsPhase ? MySqlTablesColumnsSql(NextLiterals()) : MySqlTablesIndexesSql(NextLiterals());
  }
  // Moves on by one statement of a phase that names tables; true when the phase has read
  // every table (or reads the schema in one statement).
  bool Advance() {
    if (!chunked) return true;
    next += perStatement;
    return next >= tables.size();
  }
  void EndPhase() {
    if (phases.front() == TPhase::InnoDb || phases.front() == TPhase::Views || phases.front() == TPhase::MsSqlKeys)
      keys = KeyMapOfRows(rows);
    phases.erase(phases.begin());
    next = 0;
    finished = phases.empty();
  }

  // On the database thread.
  void Step() {
    if (cancelled.load()) return;
    const QSqlDatabase current = connection->Database();
    if (current.databaseName() != database || current.hostName() != host) {
      failure = QStringLiteral("The connection went to another database while the catalog was read.");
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
      switch (phases.front()) {
        case TPhase::InnoDb:
          try {
            rows = ReadInnoDbKeyRows(*runner, open);
            innoDb = true;
            EndPhase();
          } catch (const ESqlError&) {
            // The account may not read the dictionary: the views, from the next step on.
            innoDb = false;
            phases.front() = TPhase::Views;
          }
          break;
        case TPhase::Views:
          runner->SetText(MySqlTablesFksSql(NextLiterals()));
          open(*runner);
          AppendKeyRows(*runner, rows);
          if (Advance()) EndPhase();
          break;
        case TPhase::MsSqlKeys:
          runner->SetText(MsSqlFksSql());
          open(*runner);
          AppendKeyRows(*runner, rows);
          EndPhase();
          break;
        case TPhase::Columns:
          runner->SetText(ListsSql(TPhase::Columns));
          open(*runner);
          AppendColumnRows(*runner, *columns);
          if (Advance()) EndPhase();
          break;
        case TPhase::Indexes:
          runner->SetText(ListsSql(TPhase::Indexes));
          open(*runner);
          AppendIndexRows(*runner, *indexes);
          if (Advance()) EndPhase();
          break;
      }
      ++done;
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
  held_ = false;
  waiting_ = false;
  if (!state_) return;
  state_->cancelled.store(true);
  state_.reset();
}

bool TSchemaKeyLoad::Start(TDb& db, TDbConnection& connection) {
  if (!Prepare(db, connection)) return false;
  PostStep();
  return true;
}

bool TSchemaKeyLoad::StartHeld(TDb& db, TDbConnection& connection) {
  if (!Prepare(db, connection)) return false;
  held_ = true;
  if (state_->KeysRead())
    waiting_ = true;
  else
    PostStep();
  return true;
}

void TSchemaKeyLoad::Release() {
  held_ = false;
  if (!waiting_) return;
  waiting_ = false;
  if (state_) PostStep();
}

bool TSchemaKeyLoad::Prepare(TDb& db, TDbConnection& connection) {
  Cancel();
  // A record answered by a runner of its own (tests) is read only through one given here.
  if ((db.catalogRunner != nullptr && runner_ == nullptr) || !db.tables) return false;
  auto state = std::make_shared<TState>();
  switch (db.Engine()) {
    case TEngine::MySql:
      if (db.tables->empty()) return false;
      if ((parts_ & Keys) != 0 && (!db.fks || db.keysByTable)) {
        db.keysByTable = true;
        state->phases.push_back(db.innoDbKeys.value_or(true) && HasInnoDbKeyViews(connection.ServerVersion())
                                    ? TPhase::InnoDb
                                    : TPhase::Views);
      }
      state->chunked = true;
      state->perStatement = std::max(1, tablesPerStatement_);
      state->tables.reserve(static_cast<qsizetype>(db.tables->size()));
      for (const auto& table : *db.tables) state->tables << table->Name;
      break;
    case TEngine::MsSql:
      // One statement each: the keys, every table's columns, every index.
      if ((parts_ & Keys) != 0 && (!db.fks || db.keysByTable)) {
        db.keysByTable = true;
        state->phases.push_back(TPhase::MsSqlKeys);
      }
      break;
    case TEngine::Postgres:  // the catalog lists a whole schema's keys at once, quickly
    case TEngine::Sqlite:
    case TEngine::Firebird:
      return false;
  }
  if ((parts_ & Columns) != 0 && (!db.Columns || db.columnsByTable)) {
    db.columnsByTable = true;
    state->readsColumns = true;
    state->phases.push_back(TPhase::Columns);
  }
  if ((parts_ & Indexes) != 0 && (!db.indexes || db.indexesByTable)) {
    db.indexesByTable = true;
    state->readsIndexes = true;
    state->phases.push_back(TPhase::Indexes);
  }
  if (state->phases.empty()) return false;
  state->db = &db;
  state->connection = &connection;
  state->database = connection.Settings().databaseName;
  state->host = connection.Settings().hostName;
  if (!state->chunked) {
    state->schemaColumnsSql = SchemaColumnsSql(db);
    state->schemaIndexesSql = SchemaIndexesSql(db);
  }
  if (runner_ == nullptr) {
    state->ownRunner = std::make_unique<TSql>(connection);
    state->runner = state->ownRunner.get();
  } else {
    state->runner = runner_;
  }
  state_ = state;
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
  LogRanStatements(state->ran);
  state->ran.clear();
  TDb& db = *state->db;
  if (state->innoDb.has_value()) db.innoDbKeys = state->innoDb;
  if (state->keys && !state->keysTaken) {
    state->keysTaken = true;
    if (db.keysByTable || !db.fks) db.InstallSchemaKeys(std::move(state->keys));
    if (hooks_.keysLoaded) hooks_.keysLoaded();
    if (state != state_) return;  // the hook cancelled the load
  }
  if (!state->finished) {
    if (hooks_.progress) hooks_.progress(state->Done(), state->Total());
    if (state != state_) return;  // the hook cancelled it
    if (held_ && state->KeysRead())
      waiting_ = true;  // the rest when released
    else
      PostStep();
    return;
  }
  state_.reset();
  if (!state->failure.isEmpty()) {
    // The record goes on reading what is missing table by table; nothing is shown.
    Log().AddErrorLine(state->failure);
  } else {
    if (state->readsColumns && db.columnsByTable) db.InstallSchemaColumns(std::move(state->columns));
    if (state->readsIndexes && db.indexesByTable) db.InstallSchemaIndexes(std::move(state->indexes));
  }
  if (hooks_.loaded) hooks_.loaded();
}
