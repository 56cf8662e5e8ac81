// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity log's one note per run that the desktop secret store could not be reached, so
// passwords and tokens stay in the (owner-only) configuration files.

// Logs once per run that the secret store is unavailable.
void NoteSecretStoreUnavailable();
// Lets the next NoteSecretStoreUnavailable log again.
void ResetSecretStoreNote();
