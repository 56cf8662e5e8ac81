// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passwords in the desktop's secret service, through QtKeychain. Each call waits for its job.
// The jobs run on the application's main thread: a call from another thread (the assistant's
// worker reading its token) hands its job there and waits, so that thread must not be one the
// main thread is waiting for.
#include "platform/SecretStoreSeam.h"

class TKeychainSecretStore : public ISecretStoreSeam {
public:
  TSecretStatus read(const QString& key, QString& secret) override;
  TSecretStatus write(const QString& key, const QString& secret) override;
  TSecretStatus remove(const QString& key) override;
};
