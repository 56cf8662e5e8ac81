// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where requests to a web service of the program go (the AI service, the relay of the
// transfers): the service's host setting and the rule that requests leave the machine only
// over https (with the certificate checked); plain http is allowed to this machine's own
// loopback address only.
#include <QString>
#include <QUrl>

// The setting that names a service's host, for the messages: the service as the user knows
// it ("AI service") and the section of config.ini that holds its "Host" ("AI").
struct TServiceSetting {
  QString service;
  QString section;
  QString place;  // where the user sets it in the program; empty: only in config.ini
};

// The address a request goes to: the host setting (with "https://" when it names no
// scheme, a trailing "/" dropped) + `path`. Empty when the setting is empty.
QUrl ServiceUrl(const QString& host, const QString& path);
// Empty when a request may go to `url`; otherwise the message that says why it may not,
// naming the setting.
QString ServiceUrlRefusal(const QUrl& url, const TServiceSetting& setting);
// The message when the setting is empty.
QString ServiceHostMissingMessage(const TServiceSetting& setting);
