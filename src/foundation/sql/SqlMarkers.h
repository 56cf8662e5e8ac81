// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts that grids hold in place of values, and the page size of the data view.
#include <QString>
#include <string_view>

// Written into a grid cell whose value is NULL.
inline const QString nullV = QStringLiteral("\u00B4n'u\u02C7l\u02C7l\u00B4");
inline constexpr std::string_view nullVUtf8 = "\xC2\xB4n'u\xCB\x87l\xCB\x87l\xC2\xB4";
// Shown in a grid cell in place of a binary large object.
inline const QString blobV = QStringLiteral("(blob)");
inline constexpr std::string_view blobVUtf8 = "(blob)";
// The page size of the data view.
inline constexpr int max_limit = 1000;
