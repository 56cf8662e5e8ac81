// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SQLite database files and the connections registered for them.
#include <QByteArray>
#include <QString>

class TConnectionList;
class TDb;

// The 16 bytes every SQLite 3 database file begins with.
const QByteArray& SqliteFileHeader();
// True when the file can be read and begins with the SQLite header.
bool HasSqliteHeader(const QString& path);
// The path two names of one file share: the canonical path when the file exists, else the
// absolute one.
QString ComparablePath(const QString& path);

// The registered SQLite connection whose database file is `path`; nullptr when none is.
TDb* FindSqliteConnection(TConnectionList& list, const QString& path);
// That connection, or a new one named after the file (appended, selected, saved).
TDb* RegisterSqliteFile(TConnectionList& list, const QString& path);
