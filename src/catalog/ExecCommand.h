// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "kestrel --exec FILE --connection NAME": runs a script file (or standard input for "-")
// on a registered connection without opening a window, for cron jobs and CI. The file runs
// as ISqlRunner::OpenOrExecuteScriptBytes runs it (on PostgreSQL a plain dump with its COPY
// rows; a psql meta-command refuses the file).
// - the activity log goes to standard error, one entry a line: time, a tab, the text;
// - the last result set goes to standard output as tab-separated text with a header line,
//   NULL written as \N and tabs, line breaks and backslashes escaped (\t, \n, \r, \\);
// - the exit status is 0 on success, 1 when connecting or a statement failed (the error
//   on standard error), 2 for a bad argument or an unknown or incomplete connection.
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextStream>

class ISqlRunner;

enum TExecExit { ExecOk = 0, ExecFailed = 1, ExecBadArguments = 2 };

struct TExecArgs {
  QString file;        // "-" = standard input
  QString connection;  // name or id of a registered connection
};

// True when the command line asks for --exec (in either "--exec FILE" or "--exec=FILE").
bool IsExecCommandLine(const QStringList& arguments);
// Reads --exec and --connection; false with the reason in `error` when one is missing or
// an argument is unknown. `arguments` starts with the program's name.
bool ParseExecArgs(const QStringList& arguments, TExecArgs& args, QString& error);

// One value as a tab-separated field.
QString TsvField(const QString& value);
// The open result of the runner: the header line, then one line per row.
void WriteResultTsv(ISqlRunner& runner, QTextStream& out);

// Runs the script on the connection of the main configuration file. `input` is read for
// the file "-".
int RunExecCommand(const TExecArgs& args, QIODevice& input, QTextStream& out, QTextStream& err);
// Parses the command line and runs it on the process's standard streams.
int RunExecCommandLine(const QStringList& arguments);
