// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own command-line options:
//   --demo            open the demo database (created and registered when missing) on its
//                     "orders" table;
//   --demo-if-empty   the same, only when no connection is registered yet (the start script);
//   --screenshot FILE once the first table is shown, save a picture of the window as FILE
//                     (PNG) and end;
//   -h, --help        the usage, on standard output;
//   -v, --version     "Kestrel " + version, on standard output.
// Every other argument that does not begin with "-" stays for the window: a go-to request
// ("path=" + id + ":" + table) or a file to open. "--exec" runs without a window (see
// ExecCommand.h).
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

struct TStartupOptions {
  bool demo = false;
  bool demoIfEmpty = false;
  QString screenshotFile;
  QStringList rest;  // the program's name and every argument that is none of these options
};

// False with the reason in `error` when --screenshot has no file or an option is unknown.
bool ParseStartupOptions(const QStringList& arguments, TStartupOptions& options, QString& error);

// The usage text: every option on a line of its own.
QString UsageText();
// "Kestrel " + the program's version.
QString VersionLine();
// The exit status when the command line is answered without a window: --help and
// --version (0, the text on `out`), an unknown option or a bad --screenshot (2, one line
// on `err`). None when the window is to start or "--exec" runs.
std::optional<int> AnswerWithoutWindow(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The table the demo opens on.
QString DemoStartTable();
