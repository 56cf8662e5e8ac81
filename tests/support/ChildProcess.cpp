// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ChildProcess.h"

#include <QMap>
#include <cstdio>

namespace {
// Lets one test binary act as a child process: each static TChildRoutine stores its function in a
// registry by name, ChildArguments builds "--child NAME ARG…", and RunChildRoutine, given the full
// command line, finds and runs the named routine.
const QString kChild = QStringLiteral("--child");

// A function-local static is built on first use, so it already exists when static TChildRoutine
// objects in other files register.
QMap<QString, TChildMain>& Routines() {
  static QMap<QString, TChildMain> routines;
  return routines;
}
} // namespace

TChildRoutine::TChildRoutine(const QString& name, const TChildMain& routine) { Routines().insert(name, routine); }

std::optional<int> RunChildRoutine(const QStringList& arguments) {
  // Index 0 is the program, so a child call needs at least three entries; anything else is a
  // normal test run.
  if (arguments.size() < 3 || arguments.at(1) != kChild) return std::nullopt;
  const auto routine = Routines().constFind(arguments.at(2));
  if (routine == Routines().constEnd()) {
    std::fprintf(stderr, "no child routine %s\n", qPrintable(arguments.at(2)));
    // An unknown name still counts as a child run and exits with status 2.
    return 2;
  }
  return (*routine)(arguments.mid(3));
}

QStringList ChildArguments(const QString& name, const QStringList& arguments) {
  return QStringList{kChild, name} + arguments;
}
