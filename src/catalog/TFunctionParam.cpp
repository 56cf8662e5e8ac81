// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TFunctionParam.h"

#include "foundation/text/StrUtils.h"

// Empty "()" are removed first, then "(-1)" becomes "(max)": "nvarchar(-1)" is stored as
// "nvarchar(max)" and "int()" as "int".
void TFunctionParam::setDataType(const QString& text) {
  fDataType = StrNahrad(QStringLiteral("(-1)"), QStringLiteral("(max)"), StrNahrad(QStringLiteral("()"), QString(), text));
}

// The comparison is case-sensitive, and an "INOUT" parameter counts as output as well.
bool TFunctionParam::isOut() const { return fMode == QLatin1String("OUT") || isInOut(); }

bool TFunctionParam::isInOut() const { return fMode == QLatin1String("INOUT"); }

QString TFunctionParam::NameAsAlias() const { return QString(fName).remove(QLatin1Char('@')); }

QString TFunctionParam::NameAsParameter() const { return QLatin1Char(':') + NameAsAlias(); }
