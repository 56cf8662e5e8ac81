// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ssh/SshSignIn.h"

#include "foundation/ssh/SshError.h"
#include "foundation/ssh/SshOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The session's last libssh error text, read as UTF-8, for the messages that carry a library
// reason.
QString ErrorOf(ssh_session session) { return QString::fromUtf8(ssh_get_error(session)); }

// Gives an empty string when the key is null or cannot be hashed; otherwise the SHA-256
// fingerprint text libssh formats from the hash.
QString Fingerprint(ssh_key key) {
  unsigned char* hash = nullptr;
  size_t length = 0;
  if (key == nullptr || ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK) return {};
  char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
  // The hash is freed once the text is made, and the C string once it is copied into the QString.
  ssh_clean_pubkey_hash(&hash);
  const QString fingerprint = QString::fromLatin1(text);
  ssh_string_free_char(text);
  return fingerprint;
}

// The fingerprints the known-hosts file holds for the host (its plain-named lines).
QString KnownFingerprints(const QString& label) {
  QFile file(SshKnownHostsFile());
  // A missing or unreadable known-hosts file gives an empty string, which leaves 'Known key:'
  // blank in the refusal message.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList fingerprints;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // simplified() folds runs of blanks into one, so the fields are the host list, the key type
    // and the base64 key.
    const QList<QByteArray> fields = line.simplified().split(' ');
    // The host field may list several names separated by commas; the label must equal one of them,
    // e.g. '[bastion]:2222' for port 2222.
    if (fields.size() < 3 || !QString::fromUtf8(fields[0]).split(QLatin1Char(',')).contains(label)) continue;
    ssh_key key = nullptr;
    if (ssh_pki_import_pubkey_base64(fields[2].constData(), ssh_key_type_from_name(fields[1].constData()), &key) != SSH_OK) continue;
    fingerprints << Fingerprint(key);
    ssh_key_free(key);
  }
  // A hashed host name never equals the plain label, so when no line matched, the host is taken to
  // sit under a hashed entry.
  return fingerprints.isEmpty() ? QStringLiteral("(a hashed entry)") : fingerprints.join(QStringLiteral(", "));
}

// Frees the session unless released.
struct TSessionGuard {
  ssh_session session;
  // SshConnect throws at several points after ssh_new; this frees the session on each of them.
  ~TSessionGuard() {
    if (session != nullptr) ssh_free(session);
  }
  // Called once SshConnect succeeds: the session passes to TSshHello and the destructor then does
  // nothing.
  ssh_session Release() { return std::exchange(session, nullptr); }
};
} // namespace

QString SshHostLabel(const TSshSettings& ssh) {
  const QString host = ssh.host.trimmed();
  return ssh.port == 22 ? host : QLatin1Char('[') + host + QStringLiteral("]:") + QString::number(ssh.port);
}

QString UnknownHostKeyQuestion(const TSshSettings& ssh, const QString& fingerprint) {
  return QStringLiteral("The SSH host ") + SshHostLabel(ssh) + QStringLiteral(" is not known.\nIts key's fingerprint is ") +
         fingerprint + QStringLiteral(".\n\nTrust it and add it to ") + SshKnownHostsFile() + QLatin1Char('?');
}

TSshHello SshConnect(const TSshSettings& ssh) {
  TSessionGuard guard{ssh_new()};
  ssh_session session = guard.session;
  if (session == nullptr) throw ESshError(TSshStep::Reach, QStringLiteral("SSH: the session cannot be created."));
  const QByteArray host = ssh.host.trimmed().toUtf8();
  const QByteArray user = ssh.user.toUtf8();
  const QByteArray knownHosts = QDir::toNativeSeparators(SshKnownHostsFile()).toUtf8();
  // libssh reads the port as an unsigned int and the timeout as a long through pointers, so both
  // are held in variables of those types.
  const unsigned int port = static_cast<unsigned int>(ssh.port);
  const long timeout = SshOptions().connectTimeoutSeconds;
  const int processConfig = 0;  // the user's ~/.ssh/config does not change a stored connection
  ssh_options_set(session, SSH_OPTIONS_HOST, host.constData());
  ssh_options_set(session, SSH_OPTIONS_PORT, &port);
  // An empty user is left unset, so libssh's own default applies.
  if (!user.isEmpty()) ssh_options_set(session, SSH_OPTIONS_USER, user.constData());
  ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout);
  ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
  // Set explicitly so the file SshKnownHostsFile names, such as a test's own, is the one checked
  // and later written.
  ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
  // AES-GCM first: processors encrypt it in hardware, which keeps large results fast.
  const char* ciphers = "aes128-gcm@openssh.com,aes256-gcm@openssh.com,chacha20-poly1305@openssh.com,aes128-ctr,aes256-ctr";
  ssh_options_set(session, SSH_OPTIONS_CIPHERS_C_S, ciphers);
  ssh_options_set(session, SSH_OPTIONS_CIPHERS_S_C, ciphers);
  if (ssh_connect(session) != SSH_OK) {
    throw ESshError(TSshStep::Reach,
                    QStringLiteral("SSH: the SSH host ") + SshHostLabel(ssh) + QStringLiteral(" cannot be reached: ") + ErrorOf(session));
  }
  TSshHello hello;
  ssh_key key = nullptr;
  // Read before the verdict so both the changed-key message and the trust question can show it; if
  // the key cannot be had, it stays empty.
  if (ssh_get_server_publickey(session, &key) == SSH_OK) {
    hello.fingerprint = Fingerprint(key);
    ssh_key_free(key);
  }
  switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK: break;
    case SSH_KNOWN_HOSTS_CHANGED:
    // OTHER is refused the same as CHANGED.
    case SSH_KNOWN_HOSTS_OTHER:
      throw ESshError(TSshStep::HostKey, QStringLiteral("SSH: the host key of ") + SshHostLabel(ssh) +
                                             QStringLiteral(" has changed; the connection is refused.\nKnown key: ") +
                                             KnownFingerprints(SshHostLabel(ssh)) + QStringLiteral("\nOffered key: ") + hello.fingerprint +
                                             QStringLiteral("\nIf the change is expected, remove the host's line from ") +
                                             SshKnownHostsFile() + QLatin1Char('.'));
    case SSH_KNOWN_HOSTS_UNKNOWN:
    // Not in the file, or no file at all: the session is still returned, and the caller decides
    // whether to trust the key.
    case SSH_KNOWN_HOSTS_NOT_FOUND: hello.unknownKey = true; break;
    // A check that itself failed is refused rather than treated as unknown.
    case SSH_KNOWN_HOSTS_ERROR:
      throw ESshError(TSshStep::HostKey, QStringLiteral("SSH: the host key of ") + SshHostLabel(ssh) +
                                             QStringLiteral(" cannot be checked: ") + ErrorOf(session));
  }
  hello.session = guard.Release();
  return hello;
}

void SshTrustHostKey(ssh_session session, const TSshSettings& ssh) {
  // The file's folder is made first, so trusting works on a first run where it does not exist yet.
  QDir().mkpath(QFileInfo(SshKnownHostsFile()).absolutePath());
  if (ssh_session_update_known_hosts(session) != SSH_OK) {
    throw ESshError(TSshStep::HostKey, QStringLiteral("SSH: the host key of ") + SshHostLabel(ssh) +
                                           QStringLiteral(" cannot be added to ") + SshKnownHostsFile() +
                                           QStringLiteral(": ") + ErrorOf(session));
  }
}

void SshSignIn(ssh_session session, const TSshSettings& ssh) {
  int result = SSH_AUTH_ERROR;
  QString what;
  switch (ssh.auth) {
    case TSshAuth::KeyFile: {
      what = QStringLiteral("with the key ") + ssh.keyFile;
      ssh_key key = nullptr;
      const QByteArray file = ssh.keyFile.toUtf8();
      const QByteArray passphrase = ssh.secret.toUtf8();
      // An empty secret passes null, so no passphrase is tried; a missing file and a wrong
      // passphrase both end here, before the host is asked.
      if (ssh_pki_import_privkey_file(file.constData(), ssh.secret.isEmpty() ? nullptr : passphrase.constData(), nullptr,
                                      nullptr, &key) != SSH_OK) {
        throw ESshError(TSshStep::SignIn, QStringLiteral("SSH: the key file ") + ssh.keyFile +
                                              QStringLiteral(" cannot be read (missing, or a wrong passphrase)."));
      }
      // A null user name means the user set on the session in SshConnect.
      result = ssh_userauth_publickey(session, nullptr, key);
      // Freed whether the host accepted the key or not.
      ssh_key_free(key);
      break;
    }
    case TSshAuth::Agent:
      what = QStringLiteral("through the SSH agent");
      result = ssh_userauth_agent(session, nullptr);
      break;
    case TSshAuth::Password:
      what = QStringLiteral("with the password");
      // The temporary QByteArray lives until the call returns, so the pointer stays valid during
      // it.
      result = ssh_userauth_password(session, nullptr, ssh.secret.toUtf8().constData());
      break;
  }
  if (result == SSH_AUTH_SUCCESS) return;
  // Only SSH_AUTH_ERROR has a library reason; a plain refusal ends the message with '.', e.g. '...
  // with the password failed.'
  const QString detail = result == SSH_AUTH_ERROR ? QStringLiteral(": ") + ErrorOf(session) : QStringLiteral(".");
  throw ESshError(TSshStep::SignIn, QStringLiteral("SSH: signing in to ") + SshHostLabel(ssh) + QStringLiteral(" as ") +
                                        ssh.user + QLatin1Char(' ') + what + QStringLiteral(" failed") + detail);
}

ssh_channel SshOpenForward(ssh_session session, const QString& host, int port) {
  ssh_channel channel = ssh_channel_new(session);
  if (channel != nullptr &&
      ssh_channel_open_forward(channel, host.toUtf8().constData(), port, "127.0.0.1", 0) == SSH_OK) {
    return channel;
  }
  // The error text is taken before the channel is freed; a null channel from ssh_channel_new ends
  // here too.
  const QString error = ErrorOf(session);
  if (channel != nullptr) ssh_channel_free(channel);
  throw ESshError(TSshStep::Forward, QStringLiteral("SSH: the SSH host cannot reach the database at ") + host +
                                         QLatin1Char(':') + QString::number(port) + QStringLiteral(": ") + error);
}
