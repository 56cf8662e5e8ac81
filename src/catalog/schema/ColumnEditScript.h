// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script of the column dialog's "Edit column": the foreign keys on the column are
// dropped, the column changed, and the keys made again for the column's new type.
#include <QString>

class TColumn;
class TDb;

// The keys that reference the column (" /*FKinto*/") and the column's own keys
// (" /*FKfrom*/") are dropped, then the column changes (name, type, nullability, default
// box entry; its extra text stays, an auto-increment is carried by the default box), then
// both groups of keys are made again, "GO" lines between the batches. On SQLite only the
// name changes (see SqliteRebuild.h for the rest).
QString ColumnEditScript(TDb& db, const TColumn& column, const QString& newName, const QString& newType, bool nullable,
                         const QString& defaultCombo);
