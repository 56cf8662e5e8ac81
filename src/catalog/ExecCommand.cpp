// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/ExecCommand.h"

#include "catalog/TDbList.h"
#include "catalog/selection/ScriptFileRun.h"
#include "foundation/config/ConfStores.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstdio>

namespace {
// These option names are used both to declare the options and to read their values back, so the
// two always name the same option.
const QString kExec = QStringLiteral("exec");
const QString kConnection = QStringLiteral("connection");

// Writes every new activity-log entry to `err` while it lives.
class TLogToStream {
public:
  // The lambda holds `err` by reference, so the stream must outlive this object. Each entry
  // becomes column 0, a tab, then column 1 passed through TsvField, so an entry with a line break
  // still takes one line. Flushing after each entry keeps standard error in step as the script
  // runs.
  explicit TLogToStream(QTextStream& err) {
    connection_ = QObject::connect(&Log(), &TLog::entryAdded, [&err](int row) {
      err << Log().Cell(0, row) << '\t' << TsvField(Log().Cell(1, row)) << '\n';
      err.flush();
    });
  }
  // Disconnecting here means entries logged after the command returns no longer write to a stream
  // that may be gone.
  ~TLogToStream() { QObject::disconnect(connection_); }
  TLogToStream(const TLogToStream&) = delete;
  TLogToStream& operator=(const TLogToStream&) = delete;

private:
  QMetaObject::Connection connection_;
};

// For "-", the whole of `input` is read; otherwise the named file is read whole. WithoutUtf8Bom
// strips a leading byte-order mark so the first statement does not start with it. On failure,
// `error` gets the reason (for a file, its name and the system's message), false returns and
// `script` is left unchanged.
bool ReadScript(const TExecArgs& args, QIODevice& input, QByteArray& script, QString& error) {
  QByteArray bytes;
  if (args.file == QLatin1String("-")) {
    // RunExecCommandLine passes standard input already open; any other device that is not open is
    // opened read-only here.
    if (!input.isOpen() && !input.open(QIODevice::ReadOnly)) {
      error = QStringLiteral("Cannot read standard input.");
      return false;
    }
    bytes = input.readAll();
  } else {
    QFile file(args.file);
    if (!file.open(QIODevice::ReadOnly)) {
      error = QStringLiteral("Cannot read ") + args.file + QStringLiteral(": ") + file.errorString();
      return false;
    }
    bytes = file.readAll();
  }
  script = WithoutUtf8Bom(bytes);
  return true;
}
} // namespace

// Element 0 is the program's name and is skipped. Only the exact "--exec" or an argument starting
// with "--exec=" counts.
bool IsExecCommandLine(const QStringList& arguments) {
  for (const QString& a : arguments.mid(1)) {
    if (a == QLatin1String("--exec") || a.startsWith(QLatin1String("--exec="))) return true;
  }
  return false;
}

bool ParseExecArgs(const QStringList& arguments, TExecArgs& args, QString& error) {
  QCommandLineParser parser;
  // With this mode "-exec" is read as the long option "--exec" rather than as a cluster of
  // one-letter flags.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption(QCommandLineOption(kExec, QStringLiteral("Script to run (- for standard input)."), QStringLiteral("FILE")));
  parser.addOption(QCommandLineOption(kConnection, QStringLiteral("Name or id of a registered connection."), QStringLiteral("NAME")));
  // Parsing fails on an unknown option or on an option missing its value; errorText gives the
  // reason.
  if (!parser.parse(arguments)) {
    error = parser.errorText();
    return false;
  }
  // Any positional argument is refused; for example, "--exec a.sql extra" reports "Unexpected
  // argument: extra".
  if (!parser.positionalArguments().isEmpty()) {
    error = QStringLiteral("Unexpected argument: ") + parser.positionalArguments().constFirst();
    return false;
  }
  // value() is empty when the option is absent or given as "--exec=", so the two checks below
  // catch both cases.
  args.file = parser.value(kExec);
  args.connection = parser.value(kConnection);
  if (args.file.isEmpty()) {
    error = QStringLiteral("--exec needs a file name (or - for standard input).");
    return false;
  }
  if (args.connection.isEmpty()) {
    error = QStringLiteral("--connection needs the name or id of a registered connection.");
    return false;
  }
  return true;
}

// The backslash is escaped as well, which keeps every escape unambiguous. A real tab in "a<TAB>b"
// becomes the four characters a\tb, while the text a\tb (backslash, t) becomes a\\tb. The result
// has no raw tab or line break.
QString TsvField(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
    case '\\': out += QLatin1String("\\\\"); break;
    case '\t': out += QLatin1String("\\t"); break;
    case '\n': out += QLatin1String("\\n"); break;
    case '\r': out += QLatin1String("\\r"); break;
    default: out += c;
    }
  }
  return out;
}

// The column count is read once and used for the header and for every row. NULL is written as \N,
// which TsvField never produces, because it doubles a real backslash: the text \N becomes \\N and
// stays distinct from NULL.
void WriteResultTsv(ISqlRunner& runner, QTextStream& out) {
  const int columns = runner.FieldCount();
  QStringList cells;
  for (int c = 0; c < columns; ++c) cells << TsvField(runner.Fields(c).FieldName());
  out << cells.join(QLatin1Char('\t')) << '\n';
  for (runner.First(); !runner.Eof(); runner.Next()) {
    cells.clear();
    for (int c = 0; c < columns; ++c) {
      const TSqlField field = runner.Fields(c);
      cells << (field.IsNull() ? QStringLiteral("\\N") : TsvField(field.AsString()));
    }
    out << cells.join(QLatin1Char('\t')) << '\n';
  }
  // Flushing sends the whole result to standard output before control returns to the caller.
  out.flush();
}

// The script is read before the configuration is loaded, so an unreadable file exits with 2
// without touching the registry. The connection is looked up by name or id in the registry loaded
// from conf().
int RunExecCommand(const TExecArgs& args, QIODevice& input, QTextStream& out, QTextStream& err) {
  // Every early exit writes "kestrel: " and the message to `err`, flushes it, and returns the
  // status in a single expression.
  const auto fail = [&err](const QString& message, int status) {
    err << "kestrel: " << message << '\n';
    err.flush();
    return status;
  };
  QByteArray script;
  QString error;
  if (!ReadScript(args, input, script, error)) return fail(error, ExecBadArguments);

  // Created after the script is read and kept until return, so log entries from connecting and
  // from running the script reach standard error.
  TLogToStream logToErr(err);
  TDbList registry;
  registry.LoadFromConf(conf());
  TDb* db = registry.FindByNameOrId(args.connection);
  if (!db) return fail(QStringLiteral("Unknown connection: ") + args.connection, ExecBadArguments);

  // A connection that dbConnect refuses exits with 2. An exception thrown while connecting or
  // running the script exits with 1.
  try {
    if (!db->dbConnect()) {
      return fail(QStringLiteral("The connection ") + args.connection +
                      QStringLiteral(" is not active or lacks its host, database, user or password."),
                  ExecBadArguments);
    }
    // The runner `sql` is closed before the script runs, so WriteResultTsv only ever sees a result
    // the script itself opened.
    sql.Close();
    // Output is written only when OpenOrExecuteScriptBytes reports true. A script that leaves no
    // result set writes nothing to standard output.
    if (sql.OpenOrExecuteScriptBytes(script)) WriteResultTsv(sql, out);
  } catch (const ESqlError& e) {
    // ESqlError is caught first so that its own message, passed through LogErrorText, is reported
    // instead of what().
    return fail(LogErrorText(e.Message()), ExecFailed);
  } catch (const std::exception& e) {
    return fail(QString::fromLocal8Bit(e.what()), ExecFailed);
  }
  return ExecOk;
}

// The C standard streams are wrapped in QFile objects so the QTextStream writes go to the
// process's own streams. A parse error prints the reason and a usage line, then exits with 2
// without reading any script or configuration.
int RunExecCommandLine(const QStringList& arguments) {
  QFile in;
  in.open(stdin, QIODevice::ReadOnly);
  QFile outFile;
  outFile.open(stdout, QIODevice::WriteOnly);
  QFile errFile;
  errFile.open(stderr, QIODevice::WriteOnly);
  QTextStream out(&outFile);
  QTextStream err(&errFile);
  TExecArgs args;
  QString error;
  if (!ParseExecArgs(arguments, args, error)) {
    err << "kestrel: " << error << '\n'
        << "usage: kestrel --exec FILE|- --connection NAME\n";
    return ExecBadArguments;
  }
  return RunExecCommand(args, in, out, err);
}
