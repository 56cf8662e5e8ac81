// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping the main configuration free of connections that are gone: the "DB_CELL" keys of
// rows beyond the list, and everything stored for a deleted connection.
#include <QString>

class TMConf;

// Removes the per-row keys of "DB_CELL" ("name_" + n, "pass_" + n, ...) of every row
// n >= firstRow.
void RemoveRowKeysFrom(TMConf& store, int firstRow);

// Removes what is stored under a connection's id: its password in the secret store and
// its highlighted tables and routines ("hl_" + id + "_" ... in "DB_CELL" and "DB_FNC").
void RemoveConnectionTraces(TMConf& store, const QString& id);

// Copies a connection's keys from row `fromRow` of one store to row `toRow` of another
// (a key the source lacks is removed from the target), with its highlighted tables and
// routines.
void CopyConnectionKeys(TMConf& from, int fromRow, const QString& id, TMConf& to, int toRow);
