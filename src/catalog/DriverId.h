// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connection's stored driver id (the "drid_" key of its record): the one place where the
// stored text is read as an engine. The texts stay as users' files and connection strings
// hold them: "mysql", "MsSql", "MsSql os-auth", "SQLite", "IB", "PostgreSQL", in any letter case.
#include "foundation/sql/Engine.h"

#include <QString>
#include <QStringView>
#include <optional>

struct TDriverId {
  TEngine engine = TEngine::MySql;
  bool osAuth = false;  // MS SQL with the operating system's authentication
};

// The driver id of a stored text; empty for a text no engine stores.
std::optional<TDriverId> ParseDriverId(QStringView stored);
// The text stored for an engine (a new connection's id); also the engine's name the AI
// service is told.
QString StoredDriverId(TEngine engine, bool osAuth = false);
// The message for a connection whose stored id is unknown.
QString UnknownDriverIdMessage(const QString& stored);
