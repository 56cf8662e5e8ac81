// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Platform.h"

#include "platform/real/SystemClock.h"
#include "platform/real/SystemHttp.h"
#include "platform/real/SystemMachine.h"
#include "platform/real/SystemProcess.h"
#include "platform/real/KeychainSecretStore.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "platform/scripted/ScriptedHttp.h"
#include "platform/scripted/ScriptedMachine.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "platform/scripted/ScriptedProcess.h"
#include "platform/scripted/ScriptedSecretStore.h"

namespace {
// Fills an empty slot with a default-built Scripted object on first use and returns a reference to
// whatever the slot holds. The reference lasts only until a setter or reset replaces or destroys
// that object.
template <typename Scripted, typename Seam>
Seam& OrScripted(std::unique_ptr<Seam>& slot) {
  if (!slot) slot = std::make_unique<Scripted>();
  return *slot;
}
} // namespace

IMessageBoxSeam& TPlatform::messageBoxes() { return OrScripted<TScriptedMessageBoxes>(messageBoxes_); }
IDialogSeam& TPlatform::dialogs() { return OrScripted<TScriptedDialogs>(dialogs_); }
IFileDialogSeam& TPlatform::fileDialogs() { return OrScripted<TScriptedFileDialogs>(fileDialogs_); }
IClipboardSeam& TPlatform::clipboard() { return OrScripted<TScriptedClipboard>(clipboard_); }
IDesktopSeam& TPlatform::desktop() { return OrScripted<TScriptedDesktop>(desktop_); }
IClockSeam& TPlatform::clock() { return OrScripted<TScriptedClock>(clock_); }
IProcessSeam& TPlatform::process() { return OrScripted<TScriptedProcess>(process_); }
ISecretStoreSeam& TPlatform::secrets() { return OrScripted<TScriptedSecretStore>(secrets_); }
IHttpSeam& TPlatform::http() { return OrScripted<TScriptedHttp>(http_); }
IMachineSeam& TPlatform::machine() { return OrScripted<TScriptedMachine>(machine_); }

void TPlatform::reset() {
  messageBoxes_.reset();
  dialogs_.reset();
  fileDialogs_.reset();
  clipboard_.reset();
  desktop_.reset();
  clock_.reset();
  process_.reset();
  secrets_.reset();
  http_.reset();
  machine_.reset();
}

// A function-local static is built on first call, with thread-safe initialisation, and lives until
// the program exits. Every caller shares its installed seams.
TPlatform& Platform() {
  static TPlatform instance;
  return instance;
}

void InstallSystemSeams() {
  TPlatform& p = Platform();
  p.setClock(std::make_unique<TSystemClock>());
  p.setProcess(std::make_unique<TSystemProcess>());
  p.setSecrets(std::make_unique<TKeychainSecretStore>());
  p.setHttp(std::make_unique<TSystemHttp>());
  p.setMachine(std::make_unique<TSystemMachine>());
}
