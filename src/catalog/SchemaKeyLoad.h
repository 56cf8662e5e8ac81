// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The foreign keys of a whole schema, read on the connection's database thread while the
// window goes on: its table list is on screen first, the keys follow. On MySQL/MariaDB
// they come from the InnoDB dictionary where the account may read it, else from the
// information_schema views a few hundred tables at a time (naming the tables keeps the
// server from opening every table of the schema for each statement); between two of those
// statements whatever the window asks of the connection runs. Meanwhile the record reads
// a table's keys alone when a page needs them (TDb::keysByTable). MS SQL's statement runs
// whole in the background; SQLite's and Firebird's keys are read where they are needed.
//
// The same load reads the schema's columns and indexes when asked to (SetParts) after the
// keys, on MySQL/MariaDB a few hundred tables a statement, on MS SQL in one statement each,
// while the record reads a table's own alone (TDb::columnsByTable); they go into the record
// whole at the end, or not at all.
//
// Everything here is called on the window's thread; the hooks run there too.
#include <functional>
#include <memory>

class ISqlRunner;
class TDb;
class TDbConnection;

class TSchemaKeyLoad {
public:
  struct THooks {
    std::function<void(int done, int total)> progress;  // after each statement
    std::function<void()> loaded;                       // the load has ended (keys, columns, indexes in)
    std::function<void()> keysLoaded;                   // the keys are in the record (before the rest)
  };
  // What the load reads (flags); the keys alone unless told.
  enum TPart : unsigned { Keys = 1U, Columns = 2U, Indexes = 4U };
  void SetParts(unsigned parts) { parts_ = parts; }
  // Tables named by one information_schema statement (more, and the server stops opening
  // only those; tests name fewer).
  static constexpr int kTablesPerStatement = 200;
  void SetTablesPerStatement(int count) { tablesPerStatement_ = count; }
  // The statements run on `runner` (on the connection's database thread) instead of the
  // connection's own runner; a record with a catalogRunner is read only so (tests answer
  // through a recording runner).
  void SetRunner(ISqlRunner* runner) { runner_ = runner; }

  TSchemaKeyLoad();
  ~TSchemaKeyLoad();
  TSchemaKeyLoad(const TSchemaKeyLoad&) = delete;
  TSchemaKeyLoad& operator=(const TSchemaKeyLoad&) = delete;

  void SetHooks(THooks hooks) { hooks_ = std::move(hooks); }
  // Starts reading db's keys (and the other parts asked for) on `connection` (db connected
  // there, its table list loaded). False when the engine's catalog is not read in the
  // background, or db has every part already.
  bool Start(TDb& db, TDbConnection& connection);
  // The same, but only the keys are read before Release(): the columns and indexes wait for
  // it (the record reads a table's own alone meanwhile), so that the window's first
  // statements for a page do not queue behind them.
  bool StartHeld(TDb& db, TDbConnection& connection);
  // Lets a held load read the rest; nothing when none is held.
  void Release();
  // Stops the load: what was read is dropped and the record stays as it is (reading keys
  // table by table). The statement running now ends on its own.
  void Cancel();
  bool Running() const;

private:
  struct TState;
  bool Prepare(TDb& db, TDbConnection& connection);
  void PostStep();
  void StepDone(const std::shared_ptr<TState>& state);

  THooks hooks_;
  unsigned parts_ = Keys;
  int tablesPerStatement_ = kTablesPerStatement;
  ISqlRunner* runner_ = nullptr;
  std::shared_ptr<TState> state_;
  bool held_ = false;
  bool waiting_ = false;  // held after its keys: the next step posts on Release()
  std::shared_ptr<TSchemaKeyLoad*> self_;  // cleared when the load goes: steps ending later find none
};
