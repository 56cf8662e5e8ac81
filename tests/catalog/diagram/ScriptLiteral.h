// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the schema page's script array back: the object keys the page writes bare are
// quoted and the trailing commas dropped, so a JSON reader sees exactly what a script
// engine would (every string is left as written, escapes and all).
#include <QJsonArray>
#include <QString>

// The array of `var arr_tables = [...];`; an empty array (and a test failure) when the
// text does not read as one.
QJsonArray ReadScriptArray(const QString& pageText);
