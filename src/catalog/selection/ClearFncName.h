// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Routine names as other lists hand them over: a name may carry a suffix after "ˇ" (a
// marker the dependency lists append); the routine's own name is the part before it.
#include <QString>

QString GetClearFncName(const QString& name);
