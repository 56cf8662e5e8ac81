// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The format file of a table: its conditional-format rules, one line per rule in list
// order (the rule's text form), UTF-8, lines ended by CR LF, in the connection's folder.
#include <QString>

class TTable;

// ConnectionFolder(DbId) + "/" + the table name made safe + ".fcnd".
QString GetFormatFile(const TTable& table, const QString& DbId);
// Rewrites the file from the table's rules (atomically: a failed save keeps the old file
// whole and shows "IO error - " + the file name). Creates the folder when missing.
bool SaveFormats(const TTable& table, const QString& DbId);
// Empties the table's rules, creates the folder when missing, and reads the file when it
// exists: one rule per non-empty line (LF or CR LF). A line whose colour cannot be read is
// kept as it is and noted in the activity log.
void LoadFormats(TTable& table, const QString& DbId);
