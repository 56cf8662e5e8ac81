// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SelectBuilder.h"

#include "catalog/TDb.h"
#include "query/SelectAliases.h"

#include <QHash>

namespace {
// Both markers are four characters long, so ClearTableName's use of kIncoming's length also fits
// kOutgoing.
const QString kIncoming = QStringLiteral(" -> ");
const QString kOutgoing = QStringLiteral(" <- ");
// Each statement line starts with CR LF and two blanks of indent.
const QString kLine = QStringLiteral("\r\n  ");

// Only a repeat of the entry just before is dropped; equal entries further apart stay.
void AddEntry(QStringList& entries, const QString& entry) {
  if (entries.isEmpty() || entries.last() != entry) entries.append(entry);
}
} // namespace

QString ClearTableName(const QString& entry) {
  // The later of the two markers wins, and when neither is found the entry itself is the name: "
  // -> orders" gives "orders".
  const qsizetype at = std::max(entry.lastIndexOf(kIncoming), entry.lastIndexOf(kOutgoing));
  return at < 0 ? entry : entry.mid(at + kIncoming.size());
}

// Entry 0 is always the selected table, so the check flags, sized to the entries, always have an
// index 0 to set.
void TSelectBuilder::AddTables(TSelectCatalog catalog) {
  catalog_ = std::move(catalog);
  entries_.clear();
  AddEntry(entries_, catalog_.table);
  for (const TSelectKey& key : catalog_.incoming) AddEntry(entries_, kIncoming + key.table);
  for (const TSelectKey& key : catalog_.outgoing) AddEntry(entries_, kOutgoing + key.referencedTable);
  QStringList names;
  for (const QString& entry : entries_) names.append(ClearTableName(entry));
  aliases_ = ::TableAliases(names);
  tables_.assign(static_cast<size_t>(entries_.size()), false);
  fields_.assign(static_cast<size_t>(entries_.size()), false);
  tables_[0] = true;
  fields_[0] = true;
}

// Entry 0 and out-of-range entries are ignored, which keeps the first table checked.
void TSelectBuilder::SetTableChecked(int entry, bool on) {
  if (entry <= 0 || entry >= entries_.size()) return;
  tables_[static_cast<size_t>(entry)] = on;
  if (!on) fields_[static_cast<size_t>(entry)] = false;
}

void TSelectBuilder::SetFieldChecked(int entry, bool on) {
  if (entry < 0 || entry >= entries_.size()) return;
  fields_[static_cast<size_t>(entry)] = on;
  if (on) tables_[static_cast<size_t>(entry)] = true;
}

int TSelectBuilder::CheckedTableCount() const {
  return static_cast<int>(std::count(tables_.begin(), tables_.end(), true));
}

// An entry is left out when its table is unchecked, when its name has no columns in the catalog,
// or when an earlier entry already joined that name; the earlier entry's alias is then the one
// used.
std::vector<int> TSelectBuilder::JoinedEntries() const {
  std::vector<int> joined;
  QStringList names;
  for (int i = 0; i < entries_.size(); ++i) {
    const QString name = ClearTableName(entries_.at(i));
    if (!tables_[static_cast<size_t>(i)] || !catalog_.columns.contains(name) || names.contains(name)) continue;
    names.append(name);
    joined.push_back(i);
  }
  return joined;
}

QString TSelectBuilder::Qualifier(const TDb& db, const QString& table, const QString& alias, bool aliases) const {
  return aliases ? alias : db.fTable(table);
}

// Incoming keys are used only when they come from `other` and reference the selected table;
// outgoing keys only when they reference `other`. Each column pair gives one comparison ending in
// a blank, and the comparisons are joined with AND.
QString TSelectBuilder::JoinCondition(const TDb& db, const QString& other, const QString& selectedName,
                                      const QString& otherName) const {
  QStringList comparisons;
  for (const TSelectKey& key : catalog_.incoming) {
    if (key.referencedTable != catalog_.table || key.table != other) continue;
    for (const auto& [column, referenced] : key.pairs)
      comparisons.append(otherName + QLatin1Char('.') + db.fCol(column) + QStringLiteral(" = ") + selectedName +
                         QLatin1Char('.') + db.fCol(referenced) + QLatin1Char(' '));
  }
  for (const TSelectKey& key : catalog_.outgoing) {
    if (key.referencedTable != other) continue;
    for (const auto& [column, referenced] : key.pairs)
      comparisons.append(selectedName + QLatin1Char('.') + db.fCol(column) + QStringLiteral(" = ") + otherName +
                         QLatin1Char('.') + db.fCol(referenced) + QLatin1Char(' '));
  }
  return comparisons.join(QStringLiteral(" AND "));
}

QString TSelectBuilder::BuildQuery(const TDb& db) const {
  const std::vector<int> joined = JoinedEntries();
  // With at most one joined table no aliases are written and columns are not qualified.
  const bool single = joined.size() <= 1;
  const bool aliases = useAlias && !single;
  // A table's entry in the FROM part gives the alias its columns are read through.
  QHash<QString, QString> qualifiers;
  for (const int i : joined) {
    const QString name = ClearTableName(entries_.at(i));
    // The alias is quoted like a table name. Without aliases, Qualifier gives the table's quoted
    // name instead.
    qualifiers.insert(name, Qualifier(db, name, db.fTable(aliases_.at(i)), aliases));
  }
  QString tablesPart;
  // When the selected table is not joined, its quoted name stands in for it in the join
  // conditions.
  const QString selectedName = qualifiers.value(catalog_.table, db.fTable(catalog_.table));
  for (const int i : joined) {
    const QString name = ClearTableName(entries_.at(i));
    QString named = db.fTable(name);
    if (aliases) named += QStringLiteral(" as ") + qualifiers.value(name);
    // The first joined table is written plainly; every later one is joined with the chosen join
    // kind, ON the keys that link it to the selected table.
    if (tablesPart.isEmpty()) {
      tablesPart = named;
    } else {
      tablesPart += kLine + join + QLatin1Char(' ') + named + QStringLiteral(" ON ") +
                    JoinCondition(db, name, selectedName, qualifiers.value(name));
    }
  }
  QString fieldsPart;
  bool written = false;
  // Each entry checked in the field list whose table is joined adds a new line. The `written` flag
  // puts ", " between columns, including across entries.
  for (int i = 0; i < entries_.size(); ++i) {
    const QString name = ClearTableName(entries_.at(i));
    if (!fields_[static_cast<size_t>(i)] || !qualifiers.contains(name)) continue;
    fieldsPart += kLine;
    for (const QString& column : catalog_.columns.value(name)) {
      if (written) fieldsPart += QStringLiteral(", ");
      fieldsPart += single ? db.fCol(column) : qualifiers.value(name) + QLatin1Char('.') + db.fCol(column);
      written = true;
    }
  }
  // With no column written, the statement counts rows.
  if (fieldsPart.isEmpty()) fieldsPart = kLine + QStringLiteral("count(*)");
  QString top;
  QString tail;
  // MS SQL puts " TOP 500 " after SELECT. MySQL and SQLite append "LIMIT 0, 500" and PostgreSQL
  // appends "LIMIT 500"; Firebird gets no limit.
  if (limit) {
    switch (db.Engine()) {
      case TEngine::MsSql:
        top = QStringLiteral(" TOP 500 ");
        break;
      case TEngine::MySql:
      case TEngine::Sqlite:  // SQLite reads MySQL's LIMIT offset, count
        tail = QStringLiteral("\r\nLIMIT 0, 500");
        break;
      case TEngine::Postgres:
        tail = QStringLiteral("\r\nLIMIT 500");
        break;
      case TEngine::Firebird:
        break;
    }
  }
  // On MySQL with one table and two columns this gives "SELECT", CR LF, "  id, name", CR LF,
  // "FROM", CR LF, "  customers", CR LF, "LIMIT 0, 500", with names written as fCol and fTable
  // quote them.
  return QStringLiteral("SELECT") + top + fieldsPart + QStringLiteral("\r\nFROM") + kLine + tablesPart + tail;
}
