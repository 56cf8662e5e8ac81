// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SshTestServer.h"

#include "foundation/ssh/SshOptions.h"

#include <QFile>
#include <QMap>

namespace {
// Both sources read every field through this one lookup, so they share the variable names. A
// missing port is empty text, and toInt turns it into 0, which the callers take to mean no server.
void Fill(TSshTestServer& server, const std::function<QString(const char*)>& value) {
  server.host = value("KESTREL_TEST_SSH_HOST");
  server.port = value("KESTREL_TEST_SSH_PORT").toInt();
  server.user = value("KESTREL_TEST_SSH_USER");
  server.password = value("KESTREL_TEST_SSH_PASSWORD");
  server.key = value("KESTREL_TEST_SSH_KEY");
  server.passphraseKey = value("KESTREL_TEST_SSH_KEY_PASSPHRASE_FILE");
  server.passphrase = value("KESTREL_TEST_SSH_KEY_PASSPHRASE");
  server.strangerKey = value("KESTREL_TEST_SSH_STRANGER_KEY");
  server.hostKey = value("KESTREL_TEST_SSH_HOST_KEY");
  server.otherHostKey = value("KESTREL_TEST_SSH_OTHER_HOST_KEY");
  server.dir = value("KESTREL_TEST_SSH_DIR");
}
} // namespace

// A server counts as found only with a host, a positive port and an accepted key. The password and
// the other keys may stay empty.
bool TSshTestServer::Find(TSshTestServer& server) {
  Fill(server, [](const char* name) { return qEnvironmentVariable(name); });
  return !server.host.isEmpty() && server.port > 0 && !server.key.isEmpty();
}

// Only a positive port decides success here, so a file that lacks other values still fills in what
// it has.
bool TSshTestServer::FromEnvFile(const QString& file, TSshTestServer& server) {
  QFile env(file);
  if (!env.open(QIODevice::ReadOnly)) return false;
  QMap<QString, QString> values;
  for (const QByteArray& line : env.readAll().split('\n')) {
    // A line such as export KESTREL_TEST_SSH_PORT=2222 gives the key KESTREL_TEST_SSH_PORT and the
    // value 2222. section(…, 1) keeps any further '=' in the value, and for a repeated name
    // QMap::insert keeps the last line.
    const QString text = QString::fromUtf8(line).remove(QStringLiteral("export "));
    values.insert(text.section(QLatin1Char('='), 0, 0), text.section(QLatin1Char('='), 1));
  }
  Fill(server, [&values](const char* name) { return values.value(QLatin1String(name)); });
  return server.port > 0;
}

bool TSshTestServer::Required() { return qEnvironmentVariable("KESTREL_TEST_REQUIRE_SSH") == QLatin1String("1"); }

TSshSettings TSshTestServer::KeySettings() const {
  TSshSettings ssh;
  ssh.host = host;
  ssh.port = port;
  ssh.user = user;
  ssh.auth = TSshAuth::KeyFile;
  ssh.keyFile = key;
  return ssh;
}

QString TSshTestServer::KnownHostsLine(const QString& publicKeyFile) const {
  QFile file(publicKeyFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList parts = QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char(' '));
  return QLatin1Char('[') + host + QStringLiteral("]:") + QString::number(port) + QLatin1Char(' ') + parts.value(0) +
         QLatin1Char(' ') + parts.value(1);
}

// The truncation drops every earlier line, so only this one key is trusted afterwards. If the file
// cannot be opened, nothing is written.
void TSshTestServer::Trust(const QString& publicKeyFile) const {
  QFile file(SshKnownHostsFile());
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write((KnownHostsLine(publicKeyFile) + QLatin1Char('\n')).toUtf8());
}
