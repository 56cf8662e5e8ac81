// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PostgreSQL's statements for stored routines and triggers: the list of one schema (each
// overload of a function its own row), a routine's or trigger's definition and a routine's
// arguments. A routine is found by its oid, so overloads never mix.
#include <QString>

// Functions and procedures (not aggregates, not an extension's own) as type "FUNCTION" or
// "PROCEDURE", then the triggers of the schema's tables as "TRIGGER" with their table_name;
// with the fields type, name, definition (empty: read on first use), table_name, arguments
// (the identity argument list, "a integer, b text") and oid.
QString PostgresRoutinesSql(const QString& schemaLiteral);
// The definition in the third field of one row: pg_get_functiondef of a routine
// ("CREATE OR REPLACE FUNCTION ..."), pg_get_triggerdef of a trigger.
QString PostgresRoutineDefinitionSql(const QString& oidLiteral, bool trigger);
// The routine's arguments in order with the fields name ("argN" for one without a name),
// mode ("IN", "OUT", "INOUT", "VARIADIC"; a TABLE column as "OUT") and type.
QString PostgresRoutineParamsSql(const QString& oidLiteral);
