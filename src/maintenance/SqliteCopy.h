// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A copy of the live SQLite database made by the engine's online backup, consistent even
// while the program holds the database open.
#include <QString>

// Writes the database the live connection has open into `target` (replaced). False with
// the engine's message in `error` when it failed; a partial target may be left for the
// caller to remove.
bool CopySqliteDatabase(const QString& target, QString* error);
