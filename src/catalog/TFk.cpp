// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TFk.h"

#include <QStringList>

// The pair vector is created on first use. Pairs are appended in call order, and duplicates are
// kept.
void TFk::AddRef(const QString& column, const QString& refColumn) {
  if (!refs) refs = std::make_unique<std::vector<std::unique_ptr<TFkRef>>>();
  auto ref = std::make_unique<TFkRef>();
  ref->column = column;
  ref->referencedColumn = refColumn;
  refs->push_back(std::move(ref));
}

// Linear scan; the first pair whose column matches wins.
int TFk::IndexOfColumn(const QString& name) const {
  for (int i = 0; i < RefCount(); ++i)
    if (Ref(i).column == name) return i;
  return -1;
}

int TFk::IndexOfReferencedColumn(const QString& name) const {
  for (int i = 0; i < RefCount(); ++i)
    if (Ref(i).referencedColumn == name) return i;
  return -1;
}

bool TFk::ContainsColumn(const QString& column) const { return IndexOfColumn(column) >= 0; }

bool TFk::ContainsReferencedColumn(const QString& ReferencedColumn) const {
  return IndexOfReferencedColumn(ReferencedColumn) >= 0;
}

// Renames only the first matching pair; returns false when no pair has OldName.
bool TFk::RenameColumn(const QString& OldName, const QString& NewName) {
  const int i = IndexOfColumn(OldName);
  if (i < 0) return false;
  Ref(i).column = NewName;
  return true;
}

bool TFk::RenameReferencedColumn(const QString& OldName, const QString& NewName) {
  const int i = IndexOfReferencedColumn(OldName);
  if (i < 0) return false;
  Ref(i).referencedColumn = NewName;
  return true;
}

// With pairs (a→x) and (b→y), MirrorColumn("b") gives "y", and an unknown name gives an empty
// string.
QString TFk::MirrorColumn(const QString& column) const {
  const int i = IndexOfColumn(column);
  return i < 0 ? QString() : Ref(i).referencedColumn;
}

QString TFk::MirrorRefColumn(const QString& column) const {
  const int i = IndexOfReferencedColumn(column);
  return i < 0 ? QString() : Ref(i).column;
}

// With table "orders" and columns customer_id and shop_id, withTable gives "orders.customer_id,
// orders.shop_id". A key with no pairs gives an empty string.
QString TFk::columnsCsv(bool withTable) const {
  QStringList parts;
  for (int i = 0; i < RefCount(); ++i) parts << (withTable ? table + QLatin1Char('.') : QString()) + Ref(i).column;
  return parts.join(QStringLiteral(", "));
}

QString TFk::referencedColumnCsv(bool withTable) const {
  QStringList parts;
  for (int i = 0; i < RefCount(); ++i)
    parts << (withTable ? referencedTable + QLatin1Char('.') : QString()) + Ref(i).referencedColumn;
  return parts.join(QStringLiteral(", "));
}
