// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/SelectedDb.h"

namespace {
// Not owned; nullptr until a source registers and after it unregisters.
ISelectedDb* selectedDbSource = nullptr;
} // namespace

void SetSelectedDbSource(ISelectedDb* source) { selectedDbSource = source; }

ISelectedDb* SelectedDbSource() { return selectedDbSource; }

// Callers get nullptr both without a source and when the source has no selection.
TDb* GetSelectedDb() { return selectedDbSource ? selectedDbSource->GetSelectedDb() : nullptr; }
