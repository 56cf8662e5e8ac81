// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where requests to the AI service go: the "AI"/"Host" setting and the rule that requests
// leave the machine only over https (with the certificate checked); plain http is allowed
// to this machine's own loopback address only.
#include <QString>
#include <QUrl>

// The address a request goes to: the host setting (with "https://" when it names no
// scheme, a trailing "/" dropped) + `path`. Empty when the setting is empty.
QUrl AiServiceUrl(const QString& host, const QString& path);
// Empty when a request may go to `url`; otherwise the message that says why it may not.
QString AiServiceUrlRefusal(const QUrl& url);
// The message when "AI"/"Host" is not set.
QString AiHostMissingMessage();
