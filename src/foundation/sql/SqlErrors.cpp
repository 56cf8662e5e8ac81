// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlErrors.h"

#include "foundation/log/TLog.h"

namespace {
} // namespace

// Builds "<tag>[<driver name>] <text>", with no blank between the tag and the bracket.
QString SqlDriverMessage(TEngine engine, const QString& text) {
  return SQL_ERROR_TAG + QLatin1Char('[') + EngineDriverName(engine) + QLatin1String("] ") + text;
}

// A layer message has a blank after the tag where a driver message has the bracketed driver name.
QString SqlLayerMessage(const QString& text) { return SQL_ERROR_TAG + QLatin1Char(' ') + text; }
