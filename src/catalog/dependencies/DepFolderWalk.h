// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One level of the source-file search: the sub-folders of a folder and the files that match
// a mask and mention a word. Plain file work, safe on a worker thread; `stop` ends it early.
#include "catalog/dependencies/DepSource.h"

#include <QString>
#include <atomic>
#include <optional>

class TDepMasks;

// Whether a line holds `upperWord` as a whole word, "_" counted as part of a word, letter
// case ignored (as PosExactWord).
bool DepLineHasWord(QStringView line, const QString& upperWord);

// Whether the file holds the word in one of its lines; each line is read as UTF-8, else as
// Latin-1, and reading stops with the block (1 MB) that holds the first such line. Nothing, with `error` set,
// when the file cannot be read; nothing as well when `stop` was set meanwhile.
std::optional<bool> DepFileHasWord(const QString& path, const QString& upperWord, const std::atomic<bool>& stop,
                                   QString& error);

// The folder's sub-folders (links to folders are never followed, so a link loop cannot
// make the walk endless) and its files that match a mask and hold the word, both by name.
// A folder that is not there or cannot be read has no entries.
TDepFolder DepListFolder(const QString& path, const QString& upperWord, const TDepMasks& masks, const std::atomic<bool>& stop);
