// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/DbPasswords.h"

#include "foundation/config/SecretStoreNote.h"
#include "platform/Platform.h"

namespace {
QString ReadSecret(const QString& id, const QString& key) {
  // An empty id returns empty without asking the store.
  if (id.isEmpty()) return {};
  QString secret;
  switch (Platform().secrets().read(key, secret)) {
  case TSecretStatus::Ok: return secret;
  case TSecretStatus::NotFound: return {};
  // A missing secret returns empty silently; only an unavailable store is noted.
  case TSecretStatus::Unavailable: NoteSecretStoreUnavailable(); return {};
  }
  // Reached for a status the switch does not list; it also returns empty.
  return {};
}

bool StoreSecret(const QString& key, const QString& secret) {
  // Any status other than Ok counts as an unavailable store and is noted.
  if (Platform().secrets().write(key, secret) == TSecretStatus::Ok) return true;
  NoteSecretStoreUnavailable();
  return false;
}
} // namespace

// The password and the SSH secret use different prefixes, so one connection's two secrets never
// share a key.
QString DbPasswordKey(const QString& id) { return QStringLiteral("connection/") + id; }
QString ReadDbPassword(const QString& id) { return ReadSecret(id, DbPasswordKey(id)); }
bool StoreDbPassword(const QString& id, const QString& password) { return StoreSecret(DbPasswordKey(id), password); }
void RemoveDbPassword(const QString& id) {
  // An empty id leaves the store untouched.
  if (!id.isEmpty()) Platform().secrets().remove(DbPasswordKey(id));
}

QString SshSecretKey(const QString& id) { return QStringLiteral("connection-ssh/") + id; }
QString ReadSshSecret(const QString& id) { return ReadSecret(id, SshSecretKey(id)); }
bool StoreSshSecret(const QString& id, const QString& secret) { return StoreSecret(SshSecretKey(id), secret); }
void RemoveSshSecret(const QString& id) {
  if (!id.isEmpty()) Platform().secrets().remove(SshSecretKey(id));
}
