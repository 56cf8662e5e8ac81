// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A foreign key, real or virtual, and its column pairs. Virtual keys are relations the
// user declared without a constraint in the database; they live in the program's own
// tables _fake_fk and _fake_fk_ref and are named "CONSTRAINT_FAKE_" + their id.
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TFkRef {
public:
  int color = 0;             // drawing state of the foreign-key diagram
  QString column;            // referencing column
  int Y = 0;                 // drawing state of the foreign-key diagram
  QString referencedColumn;
};

class TFk {
public:
  TFk() = default;
  TFk(const TFk&) = delete;
  TFk& operator=(const TFk&) = delete;
  TFk(TFk&&) = default;
  TFk& operator=(TFk&&) = default;

  QString table;             // the referencing table
  bool fake = false;         // a virtual key
  QString constraint;
  QString referencedTable;
  QString onUpdate;          // the rule as the engine reports it; empty for virtual keys
  QString onDelete;
  // The column pairs in key order; absent until the first AddRef.
  std::unique_ptr<std::vector<std::unique_ptr<TFkRef>>> refs;

  void AddRef(const QString& column, const QString& refColumn);
  int RefCount() const { return refs ? static_cast<int>(refs->size()) : 0; }
  // The pair at `index` (0-based, below RefCount()).
  TFkRef& Ref(int index) const { return *(*refs)[static_cast<size_t>(index)]; }

  // Exact, case-sensitive comparisons; the first matching pair counts.
  bool ContainsColumn(const QString& column) const;
  bool ContainsReferencedColumn(const QString& ReferencedColumn) const;
  bool RenameColumn(const QString& OldName, const QString& NewName);
  bool RenameReferencedColumn(const QString& OldName, const QString& NewName);
  // The referenced column paired with `column`, or empty.
  QString MirrorColumn(const QString& column) const;
  // The referencing column paired with the referenced column `column`, or empty.
  QString MirrorRefColumn(const QString& column) const;
  // The referencing columns joined by ", ", each after table + "." when withTable.
  QString columnsCsv(bool withTable) const;
  // The referenced columns joined by ", ", each after referencedTable + "." when withTable.
  QString referencedColumnCsv(bool withTable) const;

private:
  // The first pair whose referencing (or referenced) column is `name`; -1 when none.
  int IndexOfColumn(const QString& name) const;
  int IndexOfReferencedColumn(const QString& name) const;
};

using TFkList = std::vector<std::unique_ptr<TFk>>;
