// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MySQL dump tool: where it is, the options file that carries the connection's
// password, and the argument list of one table's dump.
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <memory>

class TDb;

// "mysqldump", else "mariadb-dump", first beside the program, then along PATH; empty when
// neither is found.
QString GetMysqlDump();
// The first of the programs `names` found beside the program, else the first found along
// PATH; empty when none is.
QString FindClientTool(const QStringList& names);
// The error logged when GetMysqlDump found nothing.
QString DumpToolMissingText();

// A temporary options file of mode 0600 holding the connection's user, password, host and
// port (group [client]); removed when it is destroyed. Null when it could not be written.
std::unique_ptr<QTemporaryFile> WriteDumpOptions(const TDb& db);
// The same with the server at host:port (the local end of the record's SSH tunnel).
std::unique_ptr<QTemporaryFile> WriteDumpOptions(const TDb& db, const QString& host, const QString& port);
// One option-file value, double-quoted with "\" and "\"" escaped and line breaks written
// as escapes, so that no text can start another option.
QString OptionValue(const QString& value);

// The dump's arguments: the options file first, no table locks, then "--" so that a
// database or table name starting with "-" is never read as an option.
QStringList DumpArguments(const QString& optionsFile, const QString& database, const QString& table);
