// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/ClearFncName.h"

// Cuts at the first mark only. For example, "calcˇ2" gives "calc", a name without the mark comes
// back unchanged, and a mark in first place gives an empty name.
QString GetClearFncName(const QString& name) {
  const qsizetype mark = name.indexOf(QChar(0x02C7));  // "ˇ"
  return mark < 0 ? name : name.left(mark);
}
