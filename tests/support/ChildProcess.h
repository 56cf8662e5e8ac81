// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests that need several processes start the test program again as a child:
// "kestrel_tests --child NAME ARG…" runs the routine registered under NAME (instead of the
// tests) and exits with its status. A routine registers itself with a static
// TChildRoutine in its test file.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

using TChildMain = std::function<int(const QStringList& arguments)>;

struct TChildRoutine {
  TChildRoutine(const QString& name, const TChildMain& routine);
};

// The status of the child routine the command line asks for; none when it asks for none.
std::optional<int> RunChildRoutine(const QStringList& arguments);
// The command-line arguments that start a child running `name` with `arguments`.
QStringList ChildArguments(const QString& name, const QStringList& arguments);
