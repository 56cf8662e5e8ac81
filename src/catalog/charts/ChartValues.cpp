// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/charts/ChartValues.h"

#include "catalog/diagram/SchemaPage.h"

#include <QLocale>
#include <cmath>

QString ChartNumber(const QString& text) {
  bool ok = false;
  // The text is trimmed, so " 12 " reads as 12. Text that isn't a number, and "inf" or "nan"
  // through isfinite, give null.
  const double number = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(number)) return QStringLiteral("null");
  // The shortest form that reads back the same number: "3.50" is written as 3.5, and "1e3" as
  // 1000.
  return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString ChartString(const QString& text) { return QLatin1Char('"') + ScriptStringContent(text) + QLatin1Char('"'); }
