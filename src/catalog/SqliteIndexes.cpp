// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/SqliteIndexes.h"

#include "catalog/CatalogRows.h"
#include "catalog/IndexTerms.h"
#include "catalog/KeyCatalogSql.h"

#include "foundation/sql/ISqlRunner.h"

void ReadSqliteIndexes(ISqlRunner& r, const QString& table, const QString& tableLiteral, TIndexList& into) {
  r.SetText(SqliteIndexesSql(tableLiteral));
  r.Open();
  TIndex* current = nullptr;
  QStringList columns;
  QStringList terms;  // the CREATE INDEX terms of the current index, read when an expression needs them
  // Writes the collected columns into the index just ended; it runs before each new index and once
  // after the loop, else the last index would keep no columns.
  const auto finish = [&] {
    if (current != nullptr) current->columns = columns.join(QLatin1Char(','));
  };
  for (r.First(); !r.Eof(); r.Next()) {
    const QString name = CatalogText(r, QStringLiteral("index_name"));
    // A change of index_name starts a new index, so one index's rows must come together.
    if (current == nullptr || current->name != name) {
      finish();
      auto index = std::make_unique<TIndex>();
      index->table = table;
      index->name = name;
      index->is_unique = CatalogBool(r, QStringLiteral("is_unique"));
      index->indexType =
          CatalogBool(r, QStringLiteral("is_partial")) ? QStringLiteral("partial index") : QStringLiteral("index");
      current = index.get();
      into.push_back(std::move(index));
      columns.clear();
      // The CREATE text is split into terms once per index, not once per row.
      terms = CreateIndexTerms(CatalogText(r, QStringLiteral("index_sql")));
    }
    QString column = CatalogText(r, QStringLiteral("column_name"));
    // An empty column name marks an expression column: seqno picks its term, so seqno 1 takes the
    // second term. A position outside the terms leaves an empty entry.
    if (column.isEmpty()) {
      const qint64 position = CatalogInt(r, QStringLiteral("seqno"));
      if (position >= 0 && position < terms.size()) column = terms.at(position);
    }
    columns << column;
  }
  finish();
}
