#include "foundation/sql/ServerLineBreaks.h"

QString ServerLineBreaks(const QString& text, const QString& engine) {
  if (engine.startsWith(QLatin1String("MSSQL"), Qt::CaseInsensitive) || !text.contains(QLatin1Char('\r'))) return text;
  QString out = text;
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return out;
}
