// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One registered database connection: the record the user edits and the program keeps in
// the main configuration file (group "DB_CELL"), the quoting of names and values for its
// engine, and the cache of its catalog. `dbConnect` points the one live connection
// (dbConnection, used by the shared runner `sql`) at this record's database.
#include "catalog/TAfterType.h"
#include "catalog/TAiAgent.h"
#include "catalog/TCatalogMap.h"
#include "catalog/TColumn.h"
#include "catalog/TDashboard.h"
#include "catalog/TFk.h"
#include "catalog/TForeignKeyField.h"
#include "catalog/TFunction.h"
#include "catalog/TFunctionParam.h"
#include "catalog/TIndex.h"
#include "catalog/TTable.h"
#include "catalog/DriverId.h"
#include "catalog/KeyRows.h"
#include "foundation/ssh/SshSettings.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ISqlRunner;
class TMConf;
class TStringGrid;

class TDb {
public:
  TDb() = default;
  virtual ~TDb() = default;
  TDb(const TDb&) = delete;
  TDb& operator=(const TDb&) = delete;

  // --- The record ---
  int row = 0;          // row in the connection list (1-based); the n of its keys
  int active = 1;       // 1 = enabled
  QString name;
  QString password;
  QString hostIp;       // host, optionally ":" + port
  QString user;
  QString database;     // database name; the database file for SQLite
  QString driverId;     // as stored: "mysql", "MsSql", "MsSql os-auth", "SQLite", "IB"
  QString depMask;
  QString depDirectory;
  QString id;           // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", the registry key
  QString fileSourceDir;
  QString fileSourceMask;
  bool sqliteForeignKeys = false;  // SQLite: the engine enforces foreign keys (off, as SQLite's own default)
  // PostgreSQL: the schema whose tables the catalog lists and statements name without a
  // schema (the session's search_path), and libpq's sslmode.
  QString schema = QStringLiteral("public");
  QString sslMode = QStringLiteral("prefer");
  bool highlightingTables = false;
  bool highlightingFunctions = false;
  // The SSH host the server is reached through (server engines; none when its host is empty).
  // Its secret (passphrase or password) is kept like the password.
  TSshSettings ssh;

  // --- The catalog cache ---
  // Tables, columns, indexes, foreign keys, the foreign-key field cache, routines, backups,
  // agents and dashboards are added here by the catalog loaders, each container absent
  // until its getter first needs it and owned by the record.

  // --- Catalog: the runner of the catalog statements ---
  // Catalog statements go through the shared runner `sql`, after dbConnect has pointed the
  // live connection here. A runner set in catalogRunner is used instead, as it is, without
  // connecting (tests answer through a recording runner).
  ISqlRunner* catalogRunner = nullptr;
  ISqlRunner& CatalogRunner() const;
  // Connects for a catalog load: dbConnect and the live connection's state, or true with a
  // catalogRunner set.
  bool CatalogConnected();

  // --- Catalog: tables and columns ---
  // Each container is absent (null) until its getter needs it; discarding one (reset)
  // makes the next request load it again.
  std::unique_ptr<TTableList> tables;             // in the order the catalog lists them
  // Table name → its columns in column order: every table at once on MySQL and for MS SQL
  // tables, one view on MS SQL, the tables looked at so far on SQLite.
  std::unique_ptr<TCatalogMap<TColumn>> Columns;
  TCatalogMap<TForeignKeyField> ForeignKeyFieldsCache;

  // While the schema's columns and indexes load in the background (MySQL/MariaDB and MS SQL,
  // SchemaKeyLoad.h), GetColumns and GetIndexes read the one table asked for, each table
  // once, into Columns and indexes; lists once handed out stay the same objects. Off again
  // once the whole schema's lists are in.
  bool columnsByTable = false;
  bool indexesByTable = false;
  QSet<QString> columnsOfTables;  // the tables read alone so far
  QSet<QString> indexesOfTables;
  // After this many tables read alone, the next one reads the whole schema at once: a
  // caller that walks every table is not held up by one statement a table.
  static constexpr int kTablesReadAlone = 25;
  // Put the schema's lists in (lists already there stay) and end the reading by table.
  void InstallSchemaColumns(std::unique_ptr<TCatalogMap<TColumn>> loaded);
  void InstallSchemaIndexes(std::unique_ptr<TCatalogMap<TIndex>> loaded);
  // While reading by table: the whole schema's columns (indexes) now, in one statement.
  void LoadAllColumns();
  void LoadAllIndexes();
  // Drops the cached columns and indexes (after a schema change): on MySQL/MariaDB and MS SQL
  // they are read again table by table, as while the schema loads.
  void DropColumnsAndIndexes();

  // The tables and views, loaded once (null when the live connection is not there; empty on
  // Firebird, which is only connected to).
  TTableList* GetTables();
  // The first table named exactly TableName (letter case counts), or nullptr.
  TTable* GetTableByName(const QString& TableName);
  // Bytes of all tables and views, and of the largest one.
  qint64 DbSize();
  // SQLite's table list comes without sizes (they need the whole file read): this reads them
  // once after GetTables. True when a size changed; false when none was waiting or the
  // library cannot tell them.
  bool LoadTableSizes();
  bool TableSizesPending() const { return sizesPending_; }
  qint64 MaxTableSize();
  // The columns of one table or view; nullptr (after "Big problem! I not found table …")
  // when the table is not there. A miss in the cache reloads it once (lvl 1 stops there).
  TColumnList* GetColumns(const QString& TableName, int lvl = 0);
  TColumnList* GetColumnsFromSQLite(const TTable& Table);
  // SQLite: reads a table's columns, its primary key (PRAGMA table_info) and its other
  // indexes into the column and index caches, where they are missing. Lists handed out before stay valid.
  void LoadSqliteTableInfo(const TTable& Table);
  TColumn* GetColumnByName(const QString& TableName, const QString& ColumnName);
  // The column for reading dates as text (ISO 8601 on MS SQL), quoted.
  QString GetDateColumn(const TColumn& Column) const;
  static QString AfterTypeToMysql(TAfterType afterType);
  static QString AfterTypeToString(TAfterType afterType);
  // An expression that truncates a date column to the bucket, as text.
  QString getSqlColumnToAfterType(const TColumn& Column, TAfterType afterType) const;
  // The same for any date expression (max(column): the newest bucket, served by an index).
  QString getSqlDateToAfterType(const QString& expression, TAfterType afterType) const;
  // Fills the columns grid: one row per column of the table (cells 1-7: name, data type,
  // default, column type, extra, "nullable", description). False when the table has no
  // column list (the grid is then hidden).
  bool AssigneColumnToGrid(const QString& TableName, TStringGrid& Grid);
  // Display fields of referenced rows: nothing is loaded.
  void LoadForeignKeyFields(const QString& TableName, const TColumnList& ColumnList);
  void ClearForeignKeyFieldsCache() { ForeignKeyFieldsCache.Clear(); }

  // --- Catalog: indexes and foreign keys ---
  std::unique_ptr<TCatalogMap<TIndex>> indexes;  // table name → its indexes
  std::unique_ptr<TCatalogMap<TFk>> fks;         // referenced table name → its incoming keys

  // While the schema's keys load in the background (MySQL/MariaDB, MS SQL; SchemaKeyLoad.h),
  // GetFks and GetFksFrom read the keys of the one table asked for (its own and those that
  // point at it), each table once, into fks; what needs every key loads them all at once.
  // Off again once the whole schema's keys are in fks.
  bool keysByTable = false;
  QSet<QString> keysOfTables;  // the tables whose keys fks holds while keysByTable
  // MariaDB: whether the account may read the InnoDB dictionary's keys (PROCESS), found out
  // by the first whole load and kept for the connection.
  std::optional<bool> innoDbKeys;
  // Every real key of the schema, the statements opened by `open`: on MySQL/MariaDB from
  // the InnoDB dictionary where the account may read it (the first refusal is logged without
  // a box and the information_schema views are read from then on).
  TKeyRows ReadSchemaKeyRows(ISqlRunner& r, const std::function<void(ISqlRunner&)>& open);
  // MySQL/MariaDB, MS SQL: reads one table's keys into fks (nothing when it has them).
  void LoadTableFks(const QString& TableName);
  // Puts the schema's keys (KeyMapOfRows) into fks and ends keysByTable; keys fks held stay
  // the same objects.
  void InstallSchemaKeys(std::unique_ptr<TCatalogMap<TFk>> loaded);
  // While keysByTable: every key now, in one go (a failure is logged, the keys stay as they were).
  void LoadAllFks();

  TIndexList* GetIndexes(const QString& TableName);
  // The last index of the table named exactly IndexName, or nullptr.
  TIndex* GetIndexByName(const QString& TableName, const QString& IndexName);
  // Fills the index grid (cells 1-5: name, type, columns, "Primary", "Unique"); returns
  // the tab caption, "Indexes" or "Indexes (n)".
  QString AssigneIndexToGrid(const QString& TableName, TStringGrid& Grid);
  // Fills the trigger grid (cell 1: name) from the routine list when it is loaded; returns
  // the tab caption, "Triggers (n)", or "Triggers (?)" while the list is not loaded.
  QString AssigneTriggerToGrid(const QString& TableName, TStringGrid& Grid);
  // The keys that reference the table (incoming): real ones, then virtual ones; a virtual
  // key that repeats a real one is left out. Every table's keys load in one go.
  TFkList* GetFks(const QString& TableName);
  // SQLite's GetFks: never nullptr once connected (an empty list for a table without keys).
  TFkList* GetFksFromSQLite(const QString& TableName);
  // The keys of the table itself (outgoing), as a new list of the cached keys.
  QList<TFk*> GetFksFrom(const QString& TableName);
  bool ExistsFkFrom(const QString& TableName);
  TFk* GetFkByName(const QString& ConstraintName);
  // The outgoing and the incoming key grids share one tab caption: the first starts it,
  // the second finishes it ("Foreign keys", "Foreign keys (1/2)"). AssigneFkToToGrid
  // returns whether the incoming grid shows (it has keys).
  void AssigneFkFromToGrid(const QString& TableName, TStringGrid& Grid, QString& Caption);
  bool AssigneFkToToGrid(const QString& TableName, TStringGrid& Grid, QString& Caption);
  // The join menu's key lists; each returns whether its box shows (it has items). The
  // outgoing list is appended to the items, the incoming one replaces them.
  bool AssigneFkFromToComboBox(const QString& TableName, QStringList& Items);
  bool AssigneFkToToComboBox(const QString& TableName, QStringList& Items);
  // The program's virtual-key tables _fake_fk and _fake_fk_ref, created when missing.
  void createFakeTables();
  // Adds the virtual keys to fks (when the database has _fake_fk_ref).
  void addFakeFks();
  // A script (MS SQL dialect) that re-creates one virtual key.
  QString GetSqlFk(const TFk& Fk) const;
  // The proposed name of a new column referencing TableName.ColumnName: the column the
  // real keys to it already use, else TableName + "_" + ColumnName.
  QString GenerateNiceFkColumn(const QString& TableName, const QString& ColumnName);
  bool IsFKCreationAllowedFor(const TTable& Table) const;

  // --- Scripts generated from the catalog ---
  // The table's creation script; when the table has keys (outgoing ones first, then
  // incoming ones, virtual keys as well), their relation lines follow in a comment block.
  // OneSpaceOnly collapses every run of blanks to one. Empty when not connected.
  QString GetScriptCreateTable(TTable& Table, bool OneSpaceOnly);
  // One line per key: "table.column → referenced_table.column", outgoing keys first.
  QString GetDescriptionFakeJoins(const TTable& Table);
  // A SELECT that makes the server write one INSERT statement per row in its first column,
  // the primary-key columns after it. Auto-increment columns are left out unless
  // WithAutoincColumns; a column of Fk (the key to a master row exported just before) that
  // is paired with the master's auto-increment column, left out as well, takes the master's
  // new key (@_id on MySQL, IDENT_CURRENT on MS SQL, the master's largest key on SQLite);
  // the key's other columns keep their values. WhereLimit is appended after the table name.
  // ReadColumns are read after the key columns as well (those other tables' keys reference).
  // Empty when the table's columns cannot be loaded.
  QString GetScriptInsertTable(const TTable& Table, const QString& WhereLimit, const TFk* Fk, bool WithAutoincColumns,
                               const QStringList& ReadColumns = {});
  // The expression `x` as a value that reads back as itself inside a literal: "'" doubled,
  // and on MySQL "\" doubled as well.
  QString GetScriptInsertTable_duplApost(const QString& x) const;
  // A SELECT that makes the server write one UPDATE statement per row, keyed by the primary
  // key. Empty for a table without a primary key or without columns outside it: an UPDATE
  // without its WHERE is never written.
  QString GetScriptUpdateTable(const TTable& Table, const QString& WhereLimit);
  // MS SQL: the script that rebuilds the table's indexes and primary key without the column
  // MANDANT (the old definitions kept as comments). Only indexes that still have columns
  // without MANDANT are dropped and re-created. Empty on other engines.
  QString GetScriptRecreateIndexes(const TTable& Table);
  // The statement that sets the table's comment (MS SQL: its TableDescription property,
  // removed first); empty on SQLite, which keeps no table comments.
  QString GetSqlDescription(const TTable& Table, const QString& Description) const;
  QString GetScriptColumnGroupBy(const QString& TableName, const QString& ColumnName) const;
  // The columns of the table's first primary-key index, or empty.
  QString GetPKCsv(const TTable& Table);
  // The comma-separated column names, each with its description in parentheses when it
  // has one, joined by ", ".
  QString ColumnsCsvAddDesc(const TTable& Table, const QString& columns);
  // Counts TableName's rows whose ColumnName falls into each of the time buckets of unit
  // A ending at dt (columns cnt and d1): Rows buckets on MS SQL, always thirty elsewhere.
  QString getSqlCountDown(const QString& dt, TAfterType A, const QString& ColumnName, const QString& TableName,
                          int Rows) const;
  // The table's checksum (CHECKSUM TABLE); on SQLite a new GUID every call. Statement
  // errors reach the caller as ESqlError.
  QString GetCheckSumForTable(const QString& Table);
  // MS SQL: the paths of the database's data and log files.
  QString getMdfFile();
  QString getLdfFile();
  // The text of the engine's SQL template file FileName (application-data folder / driver
  // id upper-cased / FileName + ".sql"), written with defaultContent the first time; lines
  // joined by CR LF. The user's later edits are kept.
  QString SqlFile(const QString& FileName, const QString& defaultContent) const;
  // Runs a script file on the catalog runner: an empty note and the file's banner in the
  // activity log, then its batches ("GO" lines, DELIMITER blocks) in order as the file's own
  // bytes. False (the reason logged) when the file cannot be read or the record cannot
  // connect; a failing batch stops the file and reaches the caller as ESqlError, already
  // logged.
  bool ExecuteFile(const QString& FileName);

  // --- Configuration (main store, group "DB_CELL", suffix = row) ---
  void loadFromConf(int RowNumber);
  void loadFromConf(TMConf& store, int RowNumber);
  // Writes the record under its row and saves the store (nothing is written inside a
  // SaveOff batch). The password goes to the secret store; "pass_" stays empty unless the
  // secret store is unavailable.
  void saveToConf();
  void saveToConf(TMConf& store);
  // The SSH keys of row n: written when the record has a tunnel, removed otherwise; the
  // secret goes to the secret store ("sshpass_" keeps it only when the store is unavailable).
  void SaveSshKeys(TMConf& store, const QString& n);

  // --- Connection strings ("key=value" lines) ---
  // The value of one key: the key is found only at the start of a line; the value ends at
  // the line's end and is cut to 1000 characters. Empty when the key is absent.
  static QString ParseConnectionString(const QString& connString, const QString& Key);
  // Fills the record from a connection string (the id stays).
  void Assigne(const QString& connString);
  // The record as a connection string, CR LF between lines.
  QString ConnectionString() const;

  QString GetHostName() const;
  QString GetHostPort() const;

  // --- Engines ---
  // The stored driver id read (ParseDriverId); empty for an id no engine stores, whose
  // connecting fails with UnknownDriverIdMessage.
  std::optional<TDriverId> Driver() const { return ParseDriverId(driverId); }
  // The engine whose forms this record's statements take: MySQL's for an unknown id, which
  // can never connect.
  TEngine Engine() const;
  // The engine's name the AI service is told: the stored driver id in its own spelling
  // (StoredDriverId), the stored text as it is for an unknown id.
  QString AssistantEngineName() const;
  // The driver id the connection parameters name: "MSSQL" for both MS SQL forms.
  QString DriverCode() const;
  bool isMySql() const;
  bool isMsSql() const;
  bool isMsSqlWithOsAuth() const;
  bool isSqLite() const;
  bool isIB() const;
  bool isPostgres() const;
  // Enough data to connect: active, host name, database, user and password all given.
  bool Prepared() const;

  // --- The live connection ---
  // The parameter list dbConnect sends, one "name=value" line each; its text is the key
  // that tells whether the live connection already points here.
  QStringList ConnectionParams(bool asMaster = false) const;
  // Points the live connection at this database; returns at once when it already does.
  // False (and nothing else happens) when the record is not Prepared. A failure to
  // connect throws ESqlError with the driver's message.
  bool dbConnect(bool asMaster = false);
  // Per-engine set-up after a (re)connection: installs sp_GetDDL on MS SQL.
  void Init();
  void Init(ISqlRunner& runner);
  void GenerateUniqueId();
  QString getLastInsertId();

  // --- Quoting for this record's engine ---
  QString fTable(const QString& Table) const;
  QString fCol(const QString& col) const;
  QString fValue(const QString& Value) const;
  QString Value(const QString& Value) const;
  QString Condition(const QString& Key, const QString& Value) const;

  // --- AI agents ---
  // Absent until GetAgents loads it; discarded by a refresh of the tables.
  std::unique_ptr<TAiAgentList> agents;

  // The agents by name, each with its steps; loaded on first use and kept. A failing
  // statement throws ESqlError; the list stays as far as it was loaded (empty), so later
  // calls see it until a refresh discards it.
  TAiAgentList& GetAgents();
  // The first cached agent with that id / with that name: written exactly so, else the first
  // whose name differs in letter case only (compared without the locale); nullptr when none.
  TAiAgent* GetAgentById(qint64 agentId);
  TAiAgent* GetAgentByName(const QString& name);

  // --- Dashboards ---
  // Absent until GetDashboards loads it; discarded by a refresh of the tables.
  std::unique_ptr<TDashboardList> dashboards;
  // The dashboards of the table "_dashboards" in result order, loaded once per connection:
  // empty when the database has no such table, nullptr when not connected or when the
  // statement failed (logged without a box with the statement; tried again next time).
  TDashboardList* GetDashboards();
  // The first dashboard named exactly so, or nullptr.
  TDashboard* GetDashboardByName(const QString& name);
  QString DashboardsSql() const;

  // --- Catalog: stored routines and triggers ---
  // Absent until GetFunctions loads it; discarded by a refresh or rename of the list.
  std::unique_ptr<TFunctionList> functions;

  // The routines, then the triggers (MS SQL: by type code, then name); empty on engines
  // without routines. A failing list statement is logged as an error and gives nullptr
  // (the next call tries again).
  TFunctionList* GetFunctions();
  // The first routine whose name equals FunctionName, letter case ignored; nullptr when none.
  TFunction* GetFunctionByName(const QString& FunctionName);
  // The parameters of a routine (a new list). A failing statement throws ESqlError.
  TFunctionParamList getSqlGetParams(const TFunction& fnc);
  // The call's arguments joined by ", ": ":name" placeholders, and on MySQL a session
  // variable "@name" for each output argument.
  QString GetFunctionInParams(const TFunction& fnc);
  // A statement that runs the routine, with ":name" query parameters for its inputs.
  QString GetRunableQuery(const TFunction& fnc);
  QString getSqlRename(const TFunction& fnc, const QString& newName) const;
  QString getSqlDropAndCreate(TFunction& fnc);

private:
  // One table's columns (indexes) into the cache, where the table is not read yet.
  void LoadTableColumns(const QString& TableName);
  void LoadTableIndexes(const QString& TableName);
  // One table's keys and the keys to it, added to `rows`; false when the schema's came
  // while the statements ran.
  bool ReadTableKeyRows(const QString& TableName, TKeyRows& rows);
  bool sizesPending_ = false;  // the SQLite table list was read without its sizes
  // False once the secret store is known to hold no password (or SSH secret) for this id.
  bool dbSecretMayBeStored_ = true;
  bool sshSecretMayBeStored_ = true;
};

// Forgets which record the live connection points at (the next dbConnect reconnects).
void ForgetConnectedParams();
