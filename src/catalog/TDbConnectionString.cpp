// SPDX-License-Identifier: GPL-3.0-or-later
// Connection strings: the "key=value" lines exchanged through the clipboard.
#include "catalog/TDb.h"

#include "catalog/PasswordPlaceholders.h"
#include "foundation/text/Numbers.h"

namespace {
// A value is cut to at most 1000 characters before the line break is searched for.
constexpr qsizetype kMaxValueLength = 1000;

bool IsLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
} // namespace

// Returns an empty string when the key is absent.
QString TDb::ParseConnectionString(const QString& connString, const QString& Key) {
  const QString needle = Key + QLatin1Char('=');
  qsizetype from = 0;
  while (true) {
    const qsizetype at = connString.indexOf(needle, from);
    if (at < 0) return {};
    // A match counts only at the start of the text or right after a line break, so "Port=" inside
    // "hostPort=" is skipped and the search goes on one character later.
    if (at == 0 || IsLineBreak(connString.at(at - 1))) {
      QString value = connString.mid(at + needle.size(), kMaxValueLength);
      for (qsizetype i = 0; i < value.size(); ++i) {
        // With "\r\n" separators, the value stops at the '\r'.
        if (IsLineBreak(value.at(i))) {
          value.truncate(i);
          break;
        }
      }
      return value;
    }
    from = at + 1;
  }
}

void TDb::Assigne(const QString& connString) {
  // Keys absent from the string set their fields to empty strings; id is not read, so the record
  // keeps its own.
  const auto value = [&](const char* key) { return ParseConnectionString(connString, QLatin1String(key)); };
  depMask = value("depMask");
  depDirectory = value("depDirectory");
  name = value("name");
  driverId = value("driverId");
  user = value("user");
  password = value("password");
  database = value("database");
  active = static_cast<int>(Vll(value("active")));
  // For example, hostName=db1 and hostPort=5432 give "db1:5432"; with both absent, hostIp becomes
  // ":".
  hostIp = value("hostName") + QLatin1Char(':') + value("hostPort");
  // The SSH host travels without its secret: the record keeps the one it has while the
  // tunnel stays the same.
  const TSshSettings before = ssh;
  // The tunnel is reset first, so a string without sshHost leaves the record with no tunnel.
  ssh = TSshSettings();
  ssh.host = value("sshHost");
  if (!ssh.Used()) return;
  ssh.port = static_cast<int>(Vll(value("sshPort")));
  // A port that reads as zero or negative falls back to 22.
  if (ssh.port <= 0) ssh.port = 22;
  ssh.user = value("sshUser");
  ssh.auth = ParseSshAuth(value("sshAuth")).value_or(TSshAuth::KeyFile);
  ssh.keyFile = value("sshKey");
  // The old secret is kept only when host, user and authentication all match; otherwise it stays
  // empty.
  if (before.host == ssh.host && before.user == ssh.user && before.auth == ssh.auth) ssh.secret = before.secret;
}

QString TDb::ConnectionString() const {
  QStringList lines{
      QStringLiteral("name=") + name,
      QStringLiteral("id=") + id,
      QStringLiteral("hostName=") + GetHostName(),
      QStringLiteral("hostPort=") + GetHostPort(),
      QStringLiteral("driverId=") + driverId,
      QStringLiteral("user=") + user,
      // A record that takes no password holds only the in-memory placeholder: none is written.
      QStringLiteral("password=") + (TakesNoPassword(*this) ? QString() : password),
      QStringLiteral("database=") + database,
      QStringLiteral("active=") + QString::number(active),
  };
  // The SSH lines are written only for a tunnel, matching Assigne, which reads an absent sshHost
  // as no tunnel.
  if (ssh.Used()) {
    // Never the SSH secret.
    lines << QStringLiteral("sshHost=") + ssh.host.trimmed() << QStringLiteral("sshPort=") + QString::number(ssh.port)
          << QStringLiteral("sshUser=") + ssh.user << QStringLiteral("sshAuth=") + SshAuthText(ssh.auth)
          << QStringLiteral("sshKey=") + ssh.keyFile;
  }
  // The lines are joined with "\r\n", the separator ParseConnectionString reads back.
  return lines.join(QStringLiteral("\r\n"));
}
