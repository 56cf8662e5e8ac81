// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/DbPasswords.h"

#include "foundation/log/TLog.h"
#include "platform/Platform.h"

namespace {
bool noted = false;
} // namespace

QString DbPasswordKey(const QString& id) { return QStringLiteral("connection/") + id; }

QString ReadDbPassword(const QString& id) {
  if (id.isEmpty()) return {};
  QString secret;
  switch (Platform().secrets().read(DbPasswordKey(id), secret)) {
  case TSecretStatus::Ok: return secret;
  case TSecretStatus::NotFound: return {};
  case TSecretStatus::Unavailable: NoteSecretStoreUnavailable(); return {};
  }
  return {};
}

bool StoreDbPassword(const QString& id, const QString& password) {
  if (Platform().secrets().write(DbPasswordKey(id), password) == TSecretStatus::Ok) return true;
  NoteSecretStoreUnavailable();
  return false;
}

void RemoveDbPassword(const QString& id) {
  if (!id.isEmpty()) Platform().secrets().remove(DbPasswordKey(id));
}

void NoteSecretStoreUnavailable() {
  if (noted) return;
  noted = true;
  Log().AddNote(QStringLiteral("The secret store is unavailable: passwords stay in the configuration file."));
}

void ResetSecretStoreNote() { noted = false; }
