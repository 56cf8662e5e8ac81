// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop secret store, for passwords and tokens.
#include <QString>

enum class TSecretStatus { Ok, NotFound, Unavailable };

class ISecretStoreSeam {
public:
  virtual ~ISecretStoreSeam() = default;
  virtual TSecretStatus read(const QString& key, QString& secret) = 0;
  virtual TSecretStatus write(const QString& key, const QString& secret) = 0;
  virtual TSecretStatus remove(const QString& key) = 0;
};
