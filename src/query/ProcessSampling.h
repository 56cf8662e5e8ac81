// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of the statement sampler, without timers or windows: the statement that lists
// what a server runs now, its rows turned into process records and merged into the process
// list, and the next connection of the "All databases" rotation.
#include "foundation/sql/Engine.h"

#include <QString>

class ISqlRunner;
class TConnectionList;
class TSqlResult;
class TprocessList;

// MS SQL: the running requests with their statement texts (kept exactly: nine blanks before
// WHERE, a tab at the end).
QString MsSqlSamplerSql();
// MySQL and MariaDB.
QString MySqlSamplerSql();
// PostgreSQL: the statements running now in the connection's database (not the sampler's
// own), with the columns of MySQL's process list; a process id is the server's pid.
QString PostgresSamplerSql();
// Whether the engine's running statements can be sampled (MySQL/MariaDB, MS SQL, PostgreSQL).
bool EngineSampled(TEngine engine);

// One sampling step on the connection `runner` talks to: the engine's statement runs and
// every row (MySQL, PostgreSQL: but the statement's own) becomes a process of the connection `dbName`
// and is merged into `processes`. MySQL and PostgreSQL process ids are the server's id + "_" + `listRow`,
// the connection list's row, so that equal ids of two servers stay apart. Failures of the
// statement reach the caller as ESqlError; an engine that cannot be sampled adds nothing.
void SampleProcesses(ISqlRunner& runner, TEngine engine, const QString& dbName, int listRow, TprocessList& processes);

// A result of the engine's sampler statement, as processes merged into `processes`.
void AddSampledRows(const TSqlResult& result, TEngine engine, const QString& dbName, int listRow, TprocessList& processes);

// The connection list's row the "All databases" rotation samples next: the first row after
// `current` whose connection is active and can be sampled, else the first such row before
// it; `current` itself when there is no other (whether or not it can be sampled).
int NextSampledRow(TConnectionList& list, int current);
