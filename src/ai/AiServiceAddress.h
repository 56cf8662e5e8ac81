// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where requests to the AI service go: the "AI"/"Host" setting under the rule every web
// service of the program follows (foundation/net/ServiceAddress.h).
#include "foundation/net/ServiceAddress.h"

// The AI service as the messages name it: "Host" in section [AI], set on the "AI" page of
// the options.
TServiceSetting AiServiceSetting();
// The address of `path` at the host setting; empty when the setting is empty.
inline QUrl AiServiceUrl(const QString& host, const QString& path) { return ServiceUrl(host, path); }
// Empty when a request may go to `url`; otherwise the message that says why it may not.
inline QString AiServiceUrlRefusal(const QUrl& url) { return ServiceUrlRefusal(url, AiServiceSetting()); }
// The message when "AI"/"Host" is not set.
inline QString AiHostMissingMessage() { return ServiceHostMissingMessage(AiServiceSetting()); }
