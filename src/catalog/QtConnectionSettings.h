// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the parameter list of TDb::dbConnect ("DriverID=MSSQL", "Server=…", …) into the
// settings of the Qt driver that serves the engine: QMARIADB for MySQL/MariaDB, QODBC with
// FreeTDS for MS SQL (every value of the ODBC connection string brace-quoted; OS
// authentication as a trusted connection), QSQLITE, QIBASE for Firebird, and QPSQL for
// PostgreSQL (with its SSL mode).
#include "foundation/sql/TDbConnection.h"

#include <QStringList>

// False, with the reason in `error`, for an unknown driver id or a port that is no number.
bool QtConnectionSettings(const QStringList& params, TConnectionSettings& settings, QString& error);

// One value of an ODBC connection string: "{" + value + "}", every "}" doubled.
QString OdbcBraced(const QString& value);
