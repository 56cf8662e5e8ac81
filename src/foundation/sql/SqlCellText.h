// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a driver's value into a fetched result in the form grids show: numbers as
// written, dates as yyyy-mm-dd, date-times as yyyy-mm-dd hh:nn:ss with ".zzz" when the
// milliseconds are not 0, bytes as they are.
#include "foundation/sql/TSqlResult.h"

#include <QVariant>
#include <string>

// Appends the value's text to `out` (no NULL handling: the caller checks isNull first).
void AppendValueText(std::string& out, const QVariant& value);
// Appends a UTF-16 text as UTF-8.
void AppendUtf8(std::string& out, QStringView text);
// The field type of a Qt value type.
TFieldType FieldTypeOfMetaType(int typeId);
