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

TTableKeyMarks TableKeyMarks(TDb& db);
