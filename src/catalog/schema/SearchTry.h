// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guess of the table a column refers to, from its name ("customer_id" → "customers").
#include <QString>
#include <QStringList>

// The index of the first entry of refTables that one of the name patterns matches (the
// patterns in order, each over the whole list), or -1. `prefix` is put before the column's
// name where a pattern says so. Letter case is ignored.
int SearchTry(const QStringList& refTables, const QString& prefix, const QString& column);
