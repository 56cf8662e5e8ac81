// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own tables for virtual foreign keys: _fake_fk (one row per key: id, table,
// ref_table) and _fake_fk_ref (one row per column pair: _fake_fk_id, column, ref_column).
#include "foundation/sql/Engine.h"

#include <QString>
#include <QStringList>

class TDb;

// The two statements that create the tables when they are missing, in the engine's form.
QStringList CreateFakeTablesSql(TEngine engine);

// The virtual keys' column pairs: id, table, ref_table, column, ref_column.
QString FakeFksSql(const TDb& db);
