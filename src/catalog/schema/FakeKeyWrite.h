// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a virtual foreign key into the program's tables _fake_fk and _fake_fk_ref.
#include "catalog/schema/ForeignKeySql.h"

class ISqlRunner;
class TDb;

// Creates the program's tables when missing, then writes the key's row and one row per
// pair in one transaction: a failing insert rolls everything back and is thrown on
// (ESqlError). Runs on the record's catalog runner; returns the key's id.
qint64 WriteFakeFk(TDb& db, const QString& table, const QString& refTable, const QList<TColumnPair>& pairs);
