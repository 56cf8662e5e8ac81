// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/HighlightMark.h"

#include "foundation/config/ConfStores.h"

namespace {
// For example, connection id "3" and name "orders" give the key "hl_3_orders".
QString HighlightKey(const QString& DbId, const QString& Name) { return QStringLiteral("hl_") + DbId + QLatin1Char('_') + Name; }
} // namespace

// A mark never written reads as false.
bool ReadHighlightMark(const QString& group, const QString& DbId, const QString& Name) {
  return conf().GetBool(group, HighlightKey(DbId, Name), false);
}

// The store is saved after every write, so each change is on disk as soon as this returns.
void WriteHighlightMark(const QString& group, const QString& DbId, const QString& Name, bool Status) {
  conf().SetBool(group, HighlightKey(DbId, Name), Status);
  conf().Save();
}
