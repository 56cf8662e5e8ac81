// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fresh scripted modal dialogs and message boxes for one test; the platform owns them until
// the next Platform().reset().
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

struct TScriptedUi {
  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
};

TScriptedUi InstallScriptedUi();

// Fresh scripted file dialogs and desktop hand-offs (the file manager) for one test.
struct TScriptedFiles {
  TScriptedFileDialogs* files = nullptr;
  TScriptedDesktop* desktop = nullptr;
};

TScriptedFiles InstallScriptedFiles();
