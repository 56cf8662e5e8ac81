// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files named on the command line ("kestrel FILE…"): a SQLite database, recognised by its
// header and not by its name, becomes (or finds) a connection; an SQL script opens in a
// query tab; anything else is reported and nothing is created for it.
#include <QString>
#include <QStringList>

enum class TStartupFileKind { SqliteDatabase, SqlScript, Missing, Unrecognised };

// What the file is. An empty file counts as a SQLite database when its name says so
// (".db", ".sqlite", ".sqlite3", ".db3"): it is what a new SQLite connection starts from.
// A script is a readable file named "*.sql" (any letter case).
TStartupFileKind StartupFileKind(const QString& path);

// The files of a command line, sorted by kind; `problems` holds one line per file that
// cannot be opened. Arguments beginning with "-" and go-to requests are not files.
struct TStartupFiles {
  QStringList databases;
  QStringList scripts;
  QStringList problems;
};
TStartupFiles StartupFilesOf(const QStringList& arguments);

// The line that reports a file that cannot be opened.
QString StartupFileProblem(const QString& path, TStartupFileKind kind);
