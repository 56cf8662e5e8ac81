// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The query builder's state and statement: the entries (the selected table, the tables whose
// keys reference it after " -> ", the tables its keys reference after " <- "), their checks in
// the table and the field list, their aliases, and the SELECT that joins the checked tables
// and lists the checked tables' columns.
#include "query/SelectCatalog.h"

#include <QString>
#include <QStringList>
#include <vector>

class TDb;

// The table name of an entry: the text after its last " -> " or " <- ".
QString ClearTableName(const QString& entry);

class TSelectBuilder {
public:
  // Fills the entries (an entry equal to the one just before it is left out), checks the
  // first one in both lists and makes the aliases.
  void AddTables(TSelectCatalog catalog);

  const QStringList& Entries() const { return entries_; }
  const QStringList& TableAliases() const { return aliases_; }
  bool TableChecked(int entry) const { return tables_.at(static_cast<size_t>(entry)); }
  bool FieldChecked(int entry) const { return fields_.at(static_cast<size_t>(entry)); }
  // Unchecking a table unchecks its fields; the first table stays checked.
  void SetTableChecked(int entry, bool on);
  // Checking a field checks its table.
  void SetFieldChecked(int entry, bool on);
  int CheckedTableCount() const;
  // The alias box and the join kind matter (and show) only with more than one table.
  bool JoinChoicesShown() const { return CheckedTableCount() > 1; }

  bool limit = true;              // "limit rows: 500"
  bool useAlias = true;           // "use table aliases"
  QString join = QStringLiteral("JOIN");  // "JOIN", "LEFT JOIN" or "RIGHT JOIN"

  // The statement for the current choices, names quoted for `db`'s engine, lines joined by
  // CR LF. A table is joined once, however many checked entries name it.
  QString BuildQuery(const TDb& db) const;

private:
  // The checked entries whose tables are tables of the connection, one per table name.
  std::vector<int> JoinedEntries() const;
  // How `table` is written before a column: its alias, or its quoted name without aliases.
  QString Qualifier(const TDb& db, const QString& table, const QString& alias, bool aliases) const;
  QString JoinCondition(const TDb& db, const QString& other, const QString& selectedName, const QString& otherName) const;

  TSelectCatalog catalog_;
  QStringList entries_;
  QStringList aliases_;
  std::vector<bool> tables_;
  std::vector<bool> fields_;
};
