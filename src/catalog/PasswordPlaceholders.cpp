// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/PasswordPlaceholders.h"

#include "catalog/TDb.h"

// Only records that take no password are touched: their text is replaced by the placeholder, while
// other engines keep whatever password they hold.
bool TakesNoPassword(const TDb& db) { return db.isSqLite() || db.isMsSqlWithOsAuth(); }

QString PasswordPlaceholder(const TDb& db) {
  if (db.isMsSqlWithOsAuth()) return QStringLiteral("********");
  if (db.isSqLite()) return QStringLiteral("*");
  return {};
}

void FillPasswordPlaceholder(TDb& db) {
  if (TakesNoPassword(db)) db.password = PasswordPlaceholder(db);
}
