// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedUi.h"

#include "platform/Platform.h"

#include <memory>

// Builds new scripted dialogs and message boxes and keeps raw pointers to them before ownership
// passes to the platform. The pointers stay usable only until the platform resets or replaces
// those seams.
TScriptedUi InstallScriptedUi() {
  TScriptedUi ui;
  auto dialogs = std::make_unique<TScriptedDialogs>();
  ui.dialogs = dialogs.get();
  Platform().setDialogs(std::move(dialogs));
  auto boxes = std::make_unique<TScriptedMessageBoxes>();
  ui.boxes = boxes.get();
  Platform().setMessageBoxes(std::move(boxes));
  return ui;
}

// The file dialogs and desktop follow the same order as the dialogs and boxes above. The returned
// pointers let a test queue answers and read what was shown.
TScriptedFiles InstallScriptedFiles() {
  TScriptedFiles seams;
  auto files = std::make_unique<TScriptedFileDialogs>();
  seams.files = files.get();
  Platform().setFileDialogs(std::move(files));
  auto desktop = std::make_unique<TScriptedDesktop>();
  seams.desktop = desktop.get();
  Platform().setDesktop(std::move(desktop));
  return seams;
}
