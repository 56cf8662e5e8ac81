// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/net/ServiceAddress.h"

#include <QHostAddress>

QUrl ServiceUrl(const QString& host, const QString& path) {
  QString address = host.trimmed();
  if (address.isEmpty()) return {};
  if (!address.contains(QLatin1String("://"))) address.prepend(QStringLiteral("https://"));
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  return QUrl(address + path);
}

namespace {
QString SettingName(const TServiceSetting& setting) {
  if (!setting.place.isEmpty()) return setting.place;
  return QStringLiteral("\"Host\" in section [") + setting.section + QStringLiteral("] of config.ini");
}

bool IsLoopback(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback() &&
         (address == QHostAddress(QHostAddress::LocalHost) || address == QHostAddress(QHostAddress::LocalHostIPv6));
}
}  // namespace

QString ServiceHostMissingMessage(const TServiceSetting& setting) {
  return QStringLiteral("The address of the ") + setting.service + QStringLiteral(" is not set: set ") + SettingName(setting) +
         QStringLiteral(".");
}

// The checks run in order: an empty address, then a malformed or hostless one, then the scheme in
// lower case. Plain http passes only to a loopback host.
QString ServiceUrlRefusal(const QUrl& url, const TServiceSetting& setting) {
  if (url.isEmpty()) return ServiceHostMissingMessage(setting);
  if (!url.isValid() || url.host().isEmpty())
    return QStringLiteral("The address of the ") + setting.service + QStringLiteral(" is not valid: ") + url.toString() +
           QStringLiteral(" (setting ") + SettingName(setting) + QStringLiteral(").");
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return {};
  if (scheme == QLatin1String("http") && IsLoopback(url.host())) return {};
  return QStringLiteral("The ") + setting.service +
         QStringLiteral(" must be reached over https (plain http only on this computer: 127.0.0.1, ::1, "
                        "localhost); nothing was sent to ") +
         url.toString() + QStringLiteral(". Check ") + SettingName(setting) + QStringLiteral(".");
}
