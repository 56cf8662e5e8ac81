// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/StartupOptions.h"

#include "catalog/ExecCommand.h"

#include <algorithm>

namespace {
// Both spellings count wherever they appear on the command line.
bool IsHelp(const QString& a) { return a == QLatin1String("--help") || a == QLatin1String("-h"); }
bool IsVersion(const QString& a) { return a == QLatin1String("--version") || a == QLatin1String("-v"); }
// "-" alone names standard input where a file is expected; anything else with a leading
// "-" is an option.
bool IsOption(const QString& a) { return a.size() > 1 && a.startsWith(QLatin1Char('-')); }
} // namespace

bool ParseStartupOptions(const QStringList& arguments, TStartupOptions& options, QString& error) {
  // The options are reset first, so nothing from an earlier parse survives. The program name stays
  // first in rest.
  options = TStartupOptions();
  if (!arguments.isEmpty()) options.rest << arguments.first();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments.at(i);
    if (a == QLatin1String("--demo")) {
      options.demo = true;
    } else if (a == QLatin1String("--demo-if-empty")) {
      options.demoIfEmpty = true;
    } else if (a == QLatin1String("--screenshot") || a.startsWith(QLatin1String("--screenshot="))) {
      // Both "--screenshot=pic.png" and "--screenshot pic.png" are accepted. In the second form i
      // moves past the value, and a missing value comes back from value() as an empty string.
      // After "=", the rest is kept whole, so "--screenshot=a=b.png" names "a=b.png".
      options.screenshotFile = a.contains(QLatin1Char('=')) ? a.section(QLatin1Char('='), 1) : arguments.value(++i);
      // A value beginning with "--" is taken as the next option, so "--screenshot --demo" is an
      // error rather than a picture named "--demo".
      if (options.screenshotFile.isEmpty() || options.screenshotFile.startsWith(QLatin1String("--"))) {
        error = QStringLiteral("--screenshot needs the name of the picture file");
        return false;
      }
    } else if (IsOption(a) && !IsHelp(a) && !IsVersion(a)) {
      error = QStringLiteral("kestrel: unknown option \"") + a + QStringLiteral("\"; see kestrel --help");
      return false;
    } else {
      // Everything else, such as files and path= requests, keeps its order in rest.
      options.rest << a;
    }
  }
  return true;
}

QString UsageText() {
  return QStringLiteral(
      "Usage: kestrel [OPTION]... [FILE]... [path=ID:TABLE]\n"
      "A database manager for MySQL/MariaDB, MS SQL Server, SQLite and Firebird.\n"
      "\n"
      "Arguments:\n"
      "  FILE                  a SQLite database (registered as a connection and opened) or an SQL script (opened in a query tab)\n"
      "  path=ID:TABLE         select the connection whose id is ID and open its table TABLE\n"
      "\n"
      "Options:\n"
      "  --demo                open the demo database, created and registered when missing\n"
      "  --demo-if-empty       open the demo database only when no connection is registered yet\n"
      "  --screenshot FILE     save a picture of the window as FILE (PNG) once it is shown, then end\n"
      "  --exec FILE           run the script FILE (\"-\" for standard input) without a window; needs --connection\n"
      "  --connection NAME     the registered connection (name or id) --exec runs on\n"
      "  -h, --help            show this help and end\n"
      "  -v, --version         show the version and end\n");
}

// Unlike BaseTitle, this line uses the compile-time version text as it stands, without reducing it
// to major.minor.release.
QString VersionLine() { return QStringLiteral("Kestrel ") + QStringLiteral(KESTREL_VERSION); }

// The result is the exit code when the program should end without a window: 0 after help or
// version, 2 after an option error. nullopt means starting goes on.
std::optional<int> AnswerWithoutWindow(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const QStringList given = arguments.mid(1);
  // Help wins over version when both are given, and both win over an unknown option anywhere on
  // the line.
  if (std::any_of(given.begin(), given.end(), IsHelp)) {
    out << UsageText();
    return 0;
  }
  if (std::any_of(given.begin(), given.end(), IsVersion)) {
    out << VersionLine() << '\n';
    return 0;
  }
  // ParseStartupOptions does not know --exec or --connection, so without this return they would be
  // reported as unknown options.
  if (IsExecCommandLine(arguments)) return std::nullopt;  // its own options, read by its own parser
  TStartupOptions options;
  QString error;
  // The parsed options are discarded here; only whether parsing fails matters at this point.
  if (!ParseStartupOptions(arguments, options, error)) {
    err << error << '\n';
    return 2;
  }
  return std::nullopt;
}

QString DemoStartTable() { return QStringLiteral("orders"); }
