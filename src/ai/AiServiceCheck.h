// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Trying out the settings of the assistant's service before they are kept: one tiny request
// whose outcome is said in one line, and the models a chat endpoint offers. Both run on a
// worker thread and give up as soon as the flags ask to stop.
#include "ai/AiFlags.h"

#include <QString>
#include <QStringList>

// The settings a request is tried with (those of the settings dialog, not yet saved).
struct TAiEndpoint {
  QString host;
  bool chat = false;  // an OpenAI-compatible chat endpoint, else the AI service's own protocol
  QString model;      // the chat endpoint's model; empty: the endpoint's default
  QString token;      // empty: none (the AI service then gets its built-in one)
};

// The endpoint of the stored settings.
TAiEndpoint AiEndpointFromSettings();

// How a tried request ended.
enum class TAiCheckResult { Answered, Refused, NoAnswer, NotSent, Stopped };

struct TAiCheck {
  TAiCheckResult result = TAiCheckResult::NotSent;
  QString line;  // the outcome in one line, the token never in it
};

// Sends one tiny request ("Reply with OK.", a few tokens at most) and says what happened:
// "Answered by model …", "Refused with status …: <the service's message>", "No answer: …"
// naming the step (connecting, the secure connection, a time limit), "Not sent: …" for an
// address that may not be used, or "Stopped.".
TAiCheck CheckAiService(const TAiEndpoint& endpoint, const TAiFlags& flags);

// The models the chat endpoint lists at "/v1/models" ("data"[]."id", in its order); empty
// when it does not answer so.
QStringList FetchAiModels(const TAiEndpoint& endpoint, const TAiFlags& flags);
