// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-table histories of the data view, one entry a line in the connection's folder:
// filters (table name + ".txt", at most 30, newest first) and column sets (table name +
// ".columns.txt", at most 5, newest first, "" standing for "all columns").
#include <QString>
#include <QStringList>

inline constexpr int kFilterHistoryMax = 30;
inline constexpr int kColumnHistoryMax = 5;

// The history entry of a statement: line breaks turned into blanks, then the text after the
// first " WHERE "; empty when the statement has none.
QString FilterHistoryEntry(const QString& statement);
// Puts the entry first, removes equal older ones and cuts the list to 30.
void FilterHistoryAdd(QStringList& history, const QString& entry);
// A chosen column set: `entry` is the comma-separated quoted names of the checked columns,
// `all` whether every column is checked. An empty first entry is dropped; a partial set moves
// to the top (an equal older entry removed); a full set puts an empty entry first; at most 5.
void ColumnHistoryAdd(QStringList& history, const QString& entry, bool all);
// Whether a column's quoted name is part of a column-set entry.
bool ColumnInSet(const QString& entry, const QString& quotedName);

// The lines of a history file (LF or CR LF); empty when it does not exist. The column-set
// file keeps an empty first line; other empty lines are dropped.
QStringList ReadHistoryFile(const QString& path, bool keepEmptyFirst = false);
// Writes the lines, CR LF after each, atomically; creates the folder. False (after the
// "IO error - " box) when it could not.
bool WriteHistoryFile(const QString& path, const QStringList& lines);
