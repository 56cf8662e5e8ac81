// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The letters a dependent routine carries after "ˇ": "i" when its text inserts, "u" when it
// updates, "d" when it deletes, in that order. Statements on table variables and temporary
// tables ("INSERT INTO @t", "INSERT #tmp", …) do not count.
#include <QString>

// `upperText`: the definition without comments, upper-cased.
QString DepRoutineFlags(const QString& upperText);
// name + "ˇ" + flags, or the bare name without flags.
QString DepRoutineNode(const QString& name, const QString& flags);
