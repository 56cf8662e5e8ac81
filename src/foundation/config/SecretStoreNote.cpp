// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/config/SecretStoreNote.h"

#include "foundation/log/TLog.h"

namespace {
// Shared by the whole process; only ResetSecretStoreNote clears it, so otherwise the note is
// logged once.
bool noted = false;
}  // namespace

void NoteSecretStoreUnavailable() {
  if (noted) return;
  noted = true;
  Log().AddNote(QStringLiteral("The secret store is unavailable: passwords stay in the configuration file."));
}

void ResetSecretStoreNote() { noted = false; }
