// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/ConnectionConfKeys.h"

#include "catalog/DbPasswords.h"
#include "foundation/config/TMConf.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// This group holds both the per-row connection keys and the connections' highlighted tables.
const QString kGroup = QStringLiteral("DB_CELL");

void RemoveKeysStartingWith(TMConf& store, const QString& group, const QString& prefix) {
  // The prefix test ignores case, so "hl_ab_" also removes a key written "HL_AB_x".
  for (const QString& key : store.GetKeys(group)) {
    if (key.startsWith(prefix, Qt::CaseInsensitive)) store.DeleteKey(group, key);
  }
}

// The keys a connection is stored under, each followed by its row number.
const QStringList& RowKeyNames() {
  // Each name ends in an underscore and is followed by the row number, so host_3 is row 3's host.
  // This one list drives both deleting and copying a row's keys, so a new name added here is
  // covered by both.
  static const QStringList names{QStringLiteral("active_"),    QStringLiteral("name_"),      QStringLiteral("host_"),
                                 QStringLiteral("user_"),      QStringLiteral("pass_"),      QStringLiteral("db_"),
                                 QStringLiteral("drid_"),      QStringLiteral("sourcedir_"), QStringLiteral("sourcemask_"),
                                 QStringLiteral("depMask_"),   QStringLiteral("depDirectory_"), QStringLiteral("id_"),
                                 QStringLiteral("fkeys_"),     QStringLiteral("sshhost_"),   QStringLiteral("sshport_"),
                                 QStringLiteral("sshuser_"),   QStringLiteral("sshauth_"),   QStringLiteral("sshkey_"),
                                 QStringLiteral("sshpass_")};
  return names;
}

// The highlighted tables and routines of a connection: "hl_" + id + "_" … in these groups.
const QStringList& HighlightGroups() {
  static const QStringList groups{kGroup, QStringLiteral("DB_FNC")};
  return groups;
}
} // namespace

void RemoveRowKeysFrom(TMConf& store, int firstRow) {
  // Compiled once, on first call, from the names above: ^(?:active_|name_|…)(\d+)$. Only a listed
  // name followed by nothing but digits matches, so hl_ keys and other keys of the group stay.
  static const QRegularExpression rowKey(
      QStringLiteral("^(?:") + RowKeyNames().join(QLatin1Char('|')) + QStringLiteral(")(\\d+)$"),
      QRegularExpression::CaseInsensitiveOption);
  for (const QString& key : store.GetKeys(kGroup)) {
    const QRegularExpressionMatch match = rowKey.match(key);
    if (!match.hasMatch()) continue;
    bool ok = false;
    const qint64 n = match.captured(1).toLongLong(&ok);
    // A number too long for toLongLong fails to parse and is deleted as well. With firstRow 4,
    // name_4 and pass_12 go while name_3 stays.
    if (!ok || n >= firstRow) store.DeleteKey(kGroup, key);
  }
}

void RemoveConnectionTraces(TMConf& store, const QString& id) {
  // An empty id returns at once and removes nothing, neither secrets nor highlight keys.
  if (id.isEmpty()) return;
  RemoveDbPassword(id);
  RemoveSshSecret(id);
  // The trailing underscore keeps id 1 from matching the keys of id 12.
  const QString prefix = QStringLiteral("hl_") + id + QLatin1Char('_');
  for (const QString& group : HighlightGroups()) RemoveKeysStartingWith(store, group, prefix);
}

void CopyConnectionKeys(TMConf& from, int fromRow, const QString& id, TMConf& to, int toRow) {
  const QString fromSuffix = QString::number(fromRow);
  const QString toSuffix = QString::number(toRow);
  for (const QString& name : RowKeyNames()) {
    const QString value = from.GetString(kGroup, name + fromSuffix, QString());
    // Presence is checked separately because GetString with an empty default cannot tell a missing
    // key from an empty value. Deleting the target key when the source lacks it keeps no stale
    // value from the target row's earlier owner.
    if (from.GetKeys(kGroup).contains(name + fromSuffix, Qt::CaseInsensitive)) {
      to.SetString(kGroup, name + toSuffix, value);
    } else {
      to.DeleteKey(kGroup, name + toSuffix);
    }
  }
  const QString prefix = QStringLiteral("hl_") + id + QLatin1Char('_');
  for (const QString& group : HighlightGroups()) {
    // Highlight keys keep their names. Unlike row keys, highlight keys the target has but the
    // source lacks are not removed.
    for (const QString& key : from.GetKeys(group)) {
      if (key.startsWith(prefix, Qt::CaseInsensitive)) to.SetString(group, key, from.GetString(group, key, QString()));
    }
  }
}
