#pragma once
// The database engines Kestrel speaks to. Code that differs per engine switches on TEngine
// with no default branch, so that adding an engine makes the build name every place that must
// handle it.
#include <QString>
#include <QStringView>
#include <optional>

enum class TEngine { MySql, MsSql, Sqlite, Firebird };

// The engine of a runner's engine tag: "MYSQL", "MSSQL" (also "MSSQL OS-AUTH"), "SQLITE", "IB",
// in any letter case. Empty for any other text.
std::optional<TEngine> EngineOfTag(QStringView tag);
// The tag of an engine, as EngineOfTag reads it.
QString EngineTag(TEngine engine);
