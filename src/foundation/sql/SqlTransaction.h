#pragma once
// The statements that open, commit and roll back a transaction on an engine. `engine` is
// "MYSQL", "MSSQL", "MSSQL OS-AUTH", "SQLITE" or "IB" (any letter case); the texts are
// empty for an engine without transactions here.
#include <QString>

QString SqlBeginTransaction(const QString& engine);
QString SqlCommit(const QString& engine);
QString SqlRollback(const QString& engine);
