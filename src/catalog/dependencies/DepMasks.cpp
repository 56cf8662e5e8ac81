// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dependencies/DepMasks.h"

#include <QStringList>

namespace {
// Example: "*.sql" becomes the anchored, case-insensitive pattern ".*\.sql", which matches "A.SQL"
// but not "a.sql.bak"; every other character is escaped so it stands for itself.
QRegularExpression MaskPattern(const QString& mask) {
  QString pattern;
  for (const QChar c : mask) {
    if (c == QLatin1Char('*'))
      pattern += QStringLiteral(".*");
    else if (c == QLatin1Char('?'))
      pattern += QLatin1Char('.');
    else
      pattern += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}
} // namespace

TDepMasks::TDepMasks(const QString& masks) {
  // Example: "*.sql; ;*.txt" gives two masks: the blank part is trimmed to empty and skipped.
  for (const QString& part : masks.split(QLatin1Char(';'))) {
    const QString mask = part.trimmed();
    if (!mask.isEmpty()) masks_.push_back(MaskPattern(mask));
  }
}

// Every mask is tried, not just the first that matches, so the count can exceed one.
int TDepMasks::Matches(const QString& fileName) const {
  int count = 0;
  for (const QRegularExpression& mask : masks_)
    if (mask.match(fileName).hasMatch()) ++count;
  return count;
}
