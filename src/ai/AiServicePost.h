// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The POST of a JSON body to a path of the AI service, as every exchange with it goes: the
// address checked first, the given token as bearer (no "Authorization" header without one),
// 60 s to connect, 300 s of silence at most and the setting's limit for the whole answer
// (AiResponseTimeLimitSeconds), and the wait given up as soon as the assistant's flags ask
// to stop.
#include "ai/AiFlags.h"

#include <QByteArray>
#include <QString>

// The answer body decoded as UTF-8; "" when `flags` ask to stop after the call. Throws
// EAiError when nothing may be sent, when the exchange fails, or when the status is not 200.
QString PostToAiService(const QString& path, const QByteArray& body, const TAiFlags& flags, const QString& token);
