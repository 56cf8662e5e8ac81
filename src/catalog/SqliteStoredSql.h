// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SQLite: the stored statements of the objects that belong to a table.
#include <QString>
#include <QStringList>

class ISqlRunner;
class TDb;

// The CREATE statements of the table's objects of the given types ("index", "trigger"):
// indexes before triggers, each in the order they were made. The table's name is matched
// ignoring letter case, as SQLite matches it (a trigger keeps the name as it was typed).
QStringList SqliteTableObjectSql(const TDb& db, ISqlRunner& runner, const QString& table, const QStringList& types);
