// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passwords in the desktop's secret service, through QtKeychain. Each call waits for its job.
#include "platform/SecretStoreSeam.h"

class TKeychainSecretStore : public ISecretStoreSeam {
public:
  TSecretStatus read(const QString& key, QString& secret) override;
  TSecretStatus write(const QString& key, const QString& secret) override;
  TSecretStatus remove(const QString& key) override;
};
