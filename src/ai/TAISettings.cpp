// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/TAISettings.h"

#include "foundation/Dialogs.h"
#include "foundation/config/AiSettings.h"

bool LoadAISettings(TAISettings& settings) {
  // While disabled, the box shows on every call and settings is left untouched.
  if (!AiEnabled()) {
    DlgSprava(QStringLiteral("AI features are disabled in settings."));
    return false;
  }
  settings.Language = AiLanguage();
  if (settings.Language.trimmed().isEmpty()) settings.Language = QStringLiteral("en");
  return true;
}
