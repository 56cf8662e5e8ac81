// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's highlighting mark of a catalog object, kept in the main configuration store
// under the object's group, key "hl_" + connection id + "_" + object name.
#include <QString>

bool ReadHighlightMark(const QString& group, const QString& DbId, const QString& Name);
// Writes the mark and saves the store.
void WriteHighlightMark(const QString& group, const QString& DbId, const QString& Name, bool Status);
