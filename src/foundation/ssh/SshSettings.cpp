// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ssh/SshSettings.h"

#include <QCryptographicHash>

// The host is trimmed, so ' db' and 'db' give one key; the secret enters only as its SHA-256 hex,
// so a changed password gives a new key while the key text never holds the password.
QString TSshSettings::Key() const {
  const QByteArray secretHash = QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex();
  return user + QLatin1Char('@') + host.trimmed() + QLatin1Char(':') + QString::number(port) + QLatin1Char('|') +
         SshAuthText(auth) + QLatin1Char('|') + keyFile + QLatin1Char('|') + QString::fromLatin1(secretHash);
}

QString SshAuthText(TSshAuth auth) {
  switch (auth) {
    case TSshAuth::KeyFile: return QStringLiteral("key");
    case TSshAuth::Agent: return QStringLiteral("agent");
    case TSshAuth::Password: return QStringLiteral("password");
  }
  return {};
}

std::optional<TSshAuth> ParseSshAuth(const QString& text) {
  // Case and surrounding blanks are ignored, so ' Agent ' gives Agent; any other text gives
  // nullopt.
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("key")) return TSshAuth::KeyFile;
  if (t == QLatin1String("agent")) return TSshAuth::Agent;
  if (t == QLatin1String("password")) return TSshAuth::Password;
  return std::nullopt;
}
