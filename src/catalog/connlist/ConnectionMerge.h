// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two windows of the program save one main configuration file. Each save of the file holds
// its lock, reads it as it is now and keeps the connections another window registered
// meanwhile, so the later save never drops the other's new connection. Everything else is
// written as this window has it.
#include <QString>

class TMConf;

// The store's saves merge from now on (once is enough; later calls change nothing).
void InstallConnectionMerge(TMConf& store);
// A connection this process deleted: a save does not take it back from the file.
void NoteConnectionDeleted(const QString& id);
// The merge step: every connection of `onDisk` whose id `ours` lacks and this process has
// not deleted is appended to `ours` (its keys, highlighted tables and routines) and
// "db"/"count" grows.
void MergeSavedConnections(TMConf& ours, TMConf& onDisk);
