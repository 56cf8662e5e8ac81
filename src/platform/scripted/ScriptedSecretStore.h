// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-memory secret store that a test can make unreachable.
#include "platform/SecretStoreSeam.h"

#include <QMap>

class TScriptedSecretStore : public ISecretStoreSeam {
public:
  // Reports Unavailable before looking at the key, so a test that clears `available` gets no
  // secret even for a stored key; on NotFound or Unavailable `secret` is left as the caller passed
  // it.
  TSecretStatus read(const QString& key, QString& secret) override {
    if (!available) return TSecretStatus::Unavailable;
    if (!secrets.contains(key)) return TSecretStatus::NotFound;
    secret = secrets.value(key);
    return TSecretStatus::Ok;
  }
  TSecretStatus write(const QString& key, const QString& secret) override {
    if (!available) return TSecretStatus::Unavailable;
    secrets.insert(key, secret);
    return TSecretStatus::Ok;
  }
  // An absent key gives NotFound rather than Ok, so removing the same key twice gives Ok, then
  // NotFound.
  TSecretStatus remove(const QString& key) override {
    if (!available) return TSecretStatus::Unavailable;
    return secrets.remove(key) ? TSecretStatus::Ok : TSecretStatus::NotFound;
  }

  // Set to false to make every read, write and remove report Unavailable while `secrets` stays as
  // it is.
  bool available = true;
  QMap<QString, QString> secrets;
};
