// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/ServerLineBreaks.h"

QString ServerLineBreaks(const QString& text, TEngine engine) {
  // Text without any CR is returned unchanged; a lone CR that has no LF after it is kept either
  // way.
  if (engine == TEngine::MsSql || !text.contains(QLatin1Char('\r'))) return text;
  QString out = text;
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return out;
}
