// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table aliases of the query builder: one per entry, made from the entry's table name.
#include <QString>
#include <QStringList>

// The alias of `tableName` among the aliases made so far (`existing`): its first character,
// every character after "_" (unless "_" itself) and every capital not after another capital,
// lower-cased; "T" + (count + 1) when that is empty; an alias taken already gets the smallest
// number from 0 on that makes it unique.
QString TableAliasesAdd(const QString& tableName, const QStringList& existing);

// Every other alias that begins with the first one gets its next character upper-cased, so
// that "o" and "oi" (orders, order_items) read "o" and "oI".
void TableAliasesCase(QStringList& aliases);

// The aliases of a list of table names, made and cased as above.
QStringList TableAliases(const QStringList& tableNames);
