// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The index dialog's statement and the key columns of an index.
#include <QString>
#include <QStringList>

class TDb;

// The upper bound (exclusive) of the random part of a new index's name.
constexpr int kIndexNameRandomBound = 1410065407;

// "index_" + random.
QString NewIndexName(int random);
// The index statement of the dialect for the checked columns (quoted, joined by ", ").
QString SqlAddIndexFor(const TDb& db, const QString& table, const QStringList& columns, bool unique, bool primary, int random);
