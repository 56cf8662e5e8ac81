// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/CatalogRows.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

// The field is looked up by name on every call; a missing field gives an empty text.
QString CatalogText(const ISqlRunner& runner, const QString& field) {
  const TSqlField f = runner.FindField(field);
  return f.Valid() ? f.AsString() : QString();
}

// A missing field reads as 0.
qint64 CatalogInt(const ISqlRunner& runner, const QString& field) {
  const TSqlField f = runner.FindField(field);
  return f.Valid() ? f.AsLargeInt() : 0;
}

namespace {
// Examples: " yes " trims to "yes" and starts with 'y', so true. "1" and "0.5" are non-zero
// numbers, so true. "NO", "false" and "0" give false.
bool FlagOfText(const QString& value) {
  const QString text = value.trimmed();
  if (text.isEmpty()) return false;
  const QChar first = text.at(0);
  if (first == QLatin1Char('T') || first == QLatin1Char('t') || first == QLatin1Char('Y') || first == QLatin1Char('y'))
    return true;
  bool ok = false;
  const double number = text.toDouble(&ok);
  return ok && number != 0;
}
} // namespace

bool CatalogBool(const ISqlRunner& runner, const QString& field) { return FlagOfText(CatalogText(runner, field)); }

// The column index is resolved once here; a negative index means the result has no such column.
TCatalogField::TCatalogField(const ISqlRunner& r, const QString& name) : r_(r), index_(r.Result().ColumnIndex(name)) {}

QString TCatalogField::Text() const { return index_ < 0 ? QString() : r_.Fields(index_).AsString(); }

bool TCatalogField::Flag() const { return FlagOfText(Text()); }

void LogCatalogFailure(const std::exception& failure) {
  const auto* sqlError = dynamic_cast<const ESqlError*>(&failure);
  // An ESqlError contributes its own message; any other exception contributes what() read as
  // UTF-8.
  QString text = LogErrorText(sqlError != nullptr ? sqlError->Message() : QString::fromUtf8(failure.what()));
  // The prefix is added only when missing, so it never appears twice.
  if (!text.startsWith(QLatin1String("ERROR: "))) text.prepend(QLatin1String("ERROR: "));
  Log().AddNote(text);
}
