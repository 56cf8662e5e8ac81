// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings one question to the assistant is asked with.
#include <QString>

struct TAISettings {
  QString Language;  // the language the service is asked to answer in
};

// Reads the assistant's settings. When the assistant is switched off in the settings file,
// shows "AI features are disabled in settings." and returns false. A blank language is
// sent as "en"; any other value is used as stored.
bool LoadAISettings(TAISettings& settings);
