// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Case tables name engines by short tags: "MYSQL", "MSSQL" (also "MSSQL OS-AUTH"), "SQLITE",
// "IB", "POSTGRES" (any letter case).
#include "foundation/sql/Engine.h"

#include <QStringView>

// The engine of a tag (the text tools' engine for an empty one); a tag no engine has fails
// the test that uses it.
TEngine TestEngine(QStringView tag);
inline TEngine TestEngine(const char* tag) { return TestEngine(QString::fromLatin1(tag)); }
