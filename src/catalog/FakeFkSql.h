#pragma once
// The program's own tables for virtual foreign keys: _fake_fk (one row per key: id, table,
// ref_table) and _fake_fk_ref (one row per column pair: _fake_fk_id, column, ref_column).
#include <QString>
#include <QStringList>

class TDb;

// The two statements that create the tables when they are missing, for the engine tag of
// TDb::Engine(): "SQLITE", "MYSQL", and the MS SQL form for every other engine.
QStringList CreateFakeTablesSql(const QString& engine);

// The virtual keys' column pairs: id, table, ref_table, column, ref_column.
QString FakeFksSql(const TDb& db);
