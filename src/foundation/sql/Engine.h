// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The database engines Kestrel speaks to. Code that differs per engine switches on TEngine
// with no default branch, so that adding an engine makes the build name every place that must
// handle it.
#include <QString>
#include <QStringView>
#include <optional>

enum class TEngine { MySql, MsSql, Sqlite, Firebird, Postgres };

// The rules by which text tools (the formatter, the parameter scan) read a text that no
// connection's engine decides, as in a query tab without a database.
constexpr TEngine kTextToolsEngine = TEngine::Sqlite;

// The engine behind a Qt database driver ("QMARIADB", "QMYSQL", "QODBC", "QTDS", "QSQLITE",
// "QIBASE", "QPSQL", in any letter case); empty for any other.
std::optional<TEngine> EngineOfQtDriver(QStringView qtDriver);
// The engine's name in the driver part of error messages ("[MySQL] ...").
QString EngineDriverName(TEngine engine);
