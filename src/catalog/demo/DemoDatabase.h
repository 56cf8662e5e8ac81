// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo database: a small shop in a SQLite file in the application-data folder —
// customers, products, orders and their items, with foreign keys, indexes and a view — and
// its entry in the connection list. A new user starts on it, and the window's tests use it.
#include <QString>

class TConnectionList;
class TDb;

// How many rows the generator writes into each table.
struct TDemoSize {
  int customers = 2000;
  int products = 400;
  int orders = 60000;
  int maxItemsPerOrder = 9;  // 1 … max items an order; about five on average
};

// The demo file: "kestrel-demo.db" in the application-data folder.
QString DemoDatabasePath();
// The name the demo connection is registered under.
QString DemoConnectionName();

// Creates the demo database at `path` unless a database is already there. The file is
// written under a temporary name beside the target and renamed into place when it is
// complete, so a failure never leaves a half-written database behind. `created` tells
// whether a file was written. False with the reason in `error` when the folder cannot be
// made or written, or when something that is not a SQLite database is in the way (it is
// left untouched).
bool CreateDemoDatabase(const QString& path, QString* error, bool* created = nullptr,
                        const TDemoSize& size = TDemoSize());

// Registers the demo database in the list unless a connection already points at it
// (appended, selected, saved). Returns the connection.
TDb* RegisterDemoConnection(TConnectionList& list, const QString& path);

// Both steps for the program's demo file: the connection, or nullptr with the reason.
TDb* EnsureDemoDatabase(TConnectionList& list, QString* error);
