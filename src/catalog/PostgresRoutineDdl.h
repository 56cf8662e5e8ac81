// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PostgreSQL's statements that drop and rename a routine. A function or procedure is named
// with its argument list (TFunction::Arguments), so one overload is meant and the others
// stay; a trigger is named with its table.
#include <QString>

class TDb;
class TFunction;

// DROP FUNCTION name(args), DROP PROCEDURE name(args), DROP TRIGGER name ON table.
QString PostgresRoutineDrop(const TDb& db, const TFunction& routine);
// ALTER FUNCTION name(args) RENAME TO new, ALTER PROCEDURE …, ALTER TRIGGER name ON table
// RENAME TO new.
QString PostgresRoutineRename(const TDb& db, const TFunction& routine, const QString& newName);
