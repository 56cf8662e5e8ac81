// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which tables of a connection have keys to other tables and which are referenced by keys,
// taken once when the tables grid is filled so drawing never reads the catalog.
#include <QSet>
#include <QString>

class TDb;

struct TTableKeyMarks {
  QSet<QString> outgoing;  // tables holding a key to another table
  QSet<QString> incoming;  // tables another table's key points at
};

// The marks of the keys the record holds; none while its keys are read table by table
// (they come whole later, see SchemaKeyLoad.h). Where it holds none yet (SQLite, Firebird,
// a cancelled load on other engines), reads them.
TTableKeyMarks TableKeyMarks(TDb& db);
