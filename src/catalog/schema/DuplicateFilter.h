// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data filter "Finding duplicate values" writes: rows whose value of the column also
// occurs in another row of the table, told apart by the table's primary key.
#include <QString>

class TDb;

// The filter's lines (CR LF between them), or "ERROR - I need primary key!" when the table
// has no primary index, so the data load reports it.
QString SqlDuplicateFilter(TDb& db, const QString& table, const QString& column);
