#pragma once
// One registered database connection: the record the user edits and the program keeps in
// the main configuration file (group "DB_CELL"), the quoting of names and values for its
// engine, and the cache of its catalog. `dbConnect` points the one live connection
// (dbConnection, used by the shared runner `sql`) at this record's database.
#include <QString>
#include <QStringList>

class ISqlRunner;
class TMConf;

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
  bool highlightingTables = false;
  bool highlightingFunctions = false;

  // --- The catalog cache ---
  // Tables, columns, indexes, foreign keys, the foreign-key field cache, routines, backups,
  // agents and dashboards are added here by the catalog loaders, each container absent
  // until its getter first needs it and owned by the record.

  // --- Configuration (main store, group "DB_CELL", suffix = row) ---
  void loadFromConf(int RowNumber);
  void loadFromConf(TMConf& store, int RowNumber);
  // Writes the record under its row and saves the store (nothing is written inside a
  // SaveOff batch). The password goes to the secret store; "pass_" stays empty unless the
  // secret store is unavailable.
  void saveToConf();
  void saveToConf(TMConf& store);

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
  QString DriverCode() const;
  bool isMySql() const;
  bool isMsSql() const;
  bool isMsSqlWithOsAuth() const;
  bool isSqLite() const;
  bool isIB() const;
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

  // The engine tag of the quoting and statement helpers: "MYSQL", "MSSQL", "SQLITE", "IB".
  QString Engine() const;
};

// Forgets which record the live connection points at (the next dbConnect reconnects).
void ForgetConnectedParams();
