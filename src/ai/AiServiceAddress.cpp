// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiServiceAddress.h"

#include <QHostAddress>

QUrl AiServiceUrl(const QString& host, const QString& path) {
  QString address = host.trimmed();
  if (address.isEmpty()) return {};
  if (!address.contains(QLatin1String("://"))) address.prepend(QStringLiteral("https://"));
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  return QUrl(address + path);
}

QString AiHostMissingMessage() {
  return QStringLiteral("The address of the AI service is not set: set \"Host\" in section [AI] of config.ini.");
}

namespace {
bool IsLoopback(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback() &&
         (address == QHostAddress(QHostAddress::LocalHost) || address == QHostAddress(QHostAddress::LocalHostIPv6));
}
}  // namespace

QString AiServiceUrlRefusal(const QUrl& url) {
  if (url.isEmpty()) return AiHostMissingMessage();
  if (!url.isValid() || url.host().isEmpty())
    return QStringLiteral("The address of the AI service is not valid: ") + url.toString() +
           QStringLiteral(" (setting \"Host\" in section [AI] of config.ini).");
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return {};
  if (scheme == QLatin1String("http") && IsLoopback(url.host())) return {};
  return QStringLiteral("The AI service must be reached over https (plain http only on this computer: 127.0.0.1, ::1, "
                        "localhost); nothing was sent to ") +
         url.toString() + QStringLiteral(". Check \"Host\" in section [AI] of config.ini.");
}
