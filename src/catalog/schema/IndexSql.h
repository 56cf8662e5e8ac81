#pragma once
// The index dialog's statement and the key columns of an index.
#include <QString>
#include <QStringList>

class TDb;
class TIndex;

// The upper bound (exclusive) of the random part of a new index's name.
constexpr int kIndexNameRandomBound = 1410065407;

// "index_" + random.
QString NewIndexName(int random);
// The index statement of the dialect for the checked columns (quoted, joined by ", ").
QString SqlAddIndexFor(const TDb& db, const QString& table, const QStringList& columns, bool unique, bool primary, int random);
// The index's key columns, split at commas only (a column name may hold blanks), without
// the blanks around each.
QStringList IndexColumns(const TIndex& index);
