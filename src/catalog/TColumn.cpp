// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TColumn.h"

#include "catalog/TFk.h"

#include <QStringList>

namespace {
// Each name is compared ignoring letter case.
bool OneOf(const QString& text, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (text.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

const QString kSixBlanks(6, QLatin1Char(' '));
} // namespace

bool TColumn::isAutoIncrement() const {
  // "auto_increment" must match exactly in lower case; "IDENTITY" may appear anywhere in extra,
  // but in upper case.
  return extra == QLatin1String("auto_increment") || extra.contains(QLatin1String("IDENTITY"));
}

// Both compares are exact and case-sensitive, unlike the data type checks below.
bool TColumn::isBoolean() const { return columnType == QLatin1String("tinyint(1)") || columnType == QLatin1String("bit"); }

bool TColumn::isInteger() const {
  return OneOf(dataType, {"integer", "mediumint", "tinyint", "int", "smallint", "bigint"});
}

// Only "float" counts beside the integer types, and it is matched case-sensitively: "decimal" or
// "double" are not numeric here.
bool TColumn::isNumeric() const { return isInteger() || dataType == QLatin1String("float"); }

// Any date or date-and-time type; isDateTime below leaves out plain "date".
bool TColumn::isDate() const { return OneOf(dataType, {"datetime", "datetime2", "timestamp", "date"}); }

bool TColumn::isDateTime() const { return OneOf(dataType, {"datetime", "datetime2", "timestamp"}); }

bool TColumn::isPrimary() const { return columnKey == QLatin1String("PRI"); }

bool TColumn::isSorted(const QString& OrderBy) const {
  // OrderBy "a DESC, b" pads to " a DESC, b,": column "a" matches " a ", column "b" matches " b,".
  // A column "ab" matches neither. A name in backticks or brackets matches anywhere in the text.
  const QString padded = QLatin1Char(' ') + OrderBy + QLatin1Char(',');
  return padded.contains(QLatin1Char(' ') + name + QLatin1Char(' ')) ||
         padded.contains(QLatin1Char(' ') + name + QLatin1Char(',')) ||
         OrderBy.contains(QLatin1Char('`') + name + QLatin1Char('`')) ||
         OrderBy.contains(QLatin1Char('[') + name + QLatin1Char(']'));
}

QString TColumn::nameWithDescription() const {
  return Description.isEmpty() ? name : name + QStringLiteral(" (") + Description + QLatin1Char(')');
}

QString TColumn::descriptionSafe() const {
  QString safe = Description;
  // Each character that is not a letter or digit becomes '_': "Unit price (€)" gives
  // "Unit_price____".
  for (QChar& c : safe)
    if (!c.isLetter() && !c.isDigit()) c = QLatin1Char('_');
  return safe;
}

QString TColumn::addSpacesToName(const QString& Name) const {
  // Numeric columns get the six blanks in front, the others behind; each call adds six more.
  return isNumeric() ? kSixBlanks + Name : Name + kSixBlanks;
}

QString TColumn::GetColumnNamesCsv(const TColumnList& columns) {
  QStringList names;
  names.reserve(static_cast<qsizetype>(columns.size()));
  for (const auto& c : columns) names << c->name;
  return names.join(QStringLiteral(", "));
}

bool TColumn::hasFkFrom(const QList<TFk*>& FkListFrom) const { return getFkFrom(FkListFrom) != nullptr; }

// A null list means no key refers to this column.
bool TColumn::hasFkTo(const TFkList* FkList) const {
  if (FkList == nullptr) return false;
  for (const auto& fk : *FkList)
    if (fk->ContainsReferencedColumn(name)) return true;
  return false;
}

// Every key is checked and the last one holding the column is returned, not the first.
TFk* TColumn::getFkFrom(const QList<TFk*>& FkListFrom) const {
  TFk* found = nullptr;
  for (TFk* fk : FkListFrom)
    if (fk->ContainsColumn(name)) found = fk;
  return found;
}

// Each of the three marks adds six blanks, so a primary key column that is also in a key of
// FkListFrom ends up with twelve.
QString TColumn::getNameWithImgs(const TFkList* FkList, const QList<TFk*>& FkListFrom) const {
  QString text = name;
  if (isPrimary()) text = addSpacesToName(text);
  if (hasFkFrom(FkListFrom)) text = addSpacesToName(text);
  if (hasFkTo(FkList)) text = addSpacesToName(text);
  return text;
}
