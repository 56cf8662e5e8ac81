#include "catalog/connlist/ConnectionConfKeys.h"

#include "catalog/DbPasswords.h"
#include "foundation/config/TMConf.h"

#include <QRegularExpression>

namespace {
const QString kGroup = QStringLiteral("DB_CELL");

void RemoveKeysStartingWith(TMConf& store, const QString& group, const QString& prefix) {
  for (const QString& key : store.GetKeys(group)) {
    if (key.startsWith(prefix, Qt::CaseInsensitive)) store.DeleteKey(group, key);
  }
}
} // namespace

void RemoveRowKeysFrom(TMConf& store, int firstRow) {
  static const QRegularExpression rowKey(
      QStringLiteral("^(?:active|name|host|user|pass|db|drid|sourcedir|sourcemask|depMask|depDirectory|id|fkeys)_(\\d+)$"),
      QRegularExpression::CaseInsensitiveOption);
  for (const QString& key : store.GetKeys(kGroup)) {
    const QRegularExpressionMatch match = rowKey.match(key);
    if (!match.hasMatch()) continue;
    bool ok = false;
    const qint64 n = match.captured(1).toLongLong(&ok);
    if (!ok || n >= firstRow) store.DeleteKey(kGroup, key);
  }
}

void RemoveConnectionTraces(TMConf& store, const QString& id) {
  if (id.isEmpty()) return;
  RemoveDbPassword(id);
  const QString prefix = QStringLiteral("hl_") + id + QLatin1Char('_');
  RemoveKeysStartingWith(store, kGroup, prefix);
  RemoveKeysStartingWith(store, QStringLiteral("DB_FNC"), prefix);
}
