// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passwords of registered connections in the desktop secret store, keyed by connection id.
// When the store cannot be reached the caller keeps the password in the (owner-only)
// configuration file, and the activity log says so once per run.
#include "foundation/config/SecretStoreNote.h"

#include <QString>

// The secret store's key of a connection's password.
QString DbPasswordKey(const QString& id);

// The stored password; empty when there is none or the store is unavailable.
QString ReadDbPassword(const QString& id);
// True when the secret store took the password; false when it is unavailable.
bool StoreDbPassword(const QString& id, const QString& password);
// Removes a stored password (nothing happens when there is none).
void RemoveDbPassword(const QString& id);

// The same for a connection's SSH secret (a key's passphrase or the SSH password).
QString SshSecretKey(const QString& id);
QString ReadSshSecret(const QString& id);
bool StoreSshSecret(const QString& id, const QString& secret);
void RemoveSshSecret(const QString& id);
