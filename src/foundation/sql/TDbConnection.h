#pragma once
// The one live database connection of the program. Qt cannot switch a connection to another
// driver, so the holder re-creates its QSqlDatabase (always under the same connection name)
// whenever the Qt driver changes, and reuses it otherwise.
#include <QSqlDatabase>
#include <QString>

// Everything the holder needs to open a connection. `engine` tells the runner which
// database it talks to: "MYSQL", "MSSQL", "SQLITE" or "IB".
struct TConnectionSettings {
  QString qtDriver;        // "QMARIADB", "QMYSQL", "QODBC", "QSQLITE", "QIBASE"
  QString hostName;
  int port = 0;            // 0 = the driver's default
  QString userName;
  QString password;
  QString databaseName;    // a file path for SQLite, an ODBC connection string for QODBC
  QString connectOptions;  // Qt's semicolon-separated driver options
  QString engine;          // "MYSQL", "MSSQL", "SQLITE", "IB"; empty = derived from qtDriver
};

// The engine tag that belongs to a Qt driver name ("QSQLITE" → "SQLITE"); empty when unknown.
QString EngineOfQtDriver(const QString& qtDriver);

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
  bool Connected() const;

  // The Qt connection; invalid before the first Open.
  QSqlDatabase Database() const;
  // "MYSQL", "MSSQL", "SQLITE", "IB", or empty before the first Open.
  QString Engine() const { return settings_.engine; }
  QString QtDriver() const { return settings_.qtDriver; }
  const TConnectionSettings& Settings() const { return settings_; }
  QString ConnectionName() const { return connectionName_; }

private:
  QString connectionName_;
  TConnectionSettings settings_;
  bool created_ = false;
};

// The program's one live connection.
extern TDbConnection dbConnection;
