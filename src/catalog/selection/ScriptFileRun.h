#pragma once
// Running a script file against a connection: the activity log gets the file's banner, then
// the file's bytes run as a script of batches on the shared runner. A file's statements
// reach the server with the file's own bytes and line breaks (raw binary values in a
// dump's literals, text that is not UTF-8, LF line ends in routine bodies).
#include <QByteArray>
#include <QString>

class ISqlRunner;
class TDb;

// The bytes without a leading UTF-8 byte-order mark.
QByteArray WithoutUtf8Bom(QByteArray bytes);
// Reads the file whole, without a UTF-8 byte-order mark; false with the reason in `error`
// when it cannot.
bool ReadScriptFileBytes(const QString& file, QByteArray& bytes, QString* error = nullptr);
// Reads the file as UTF-8 text for an editor. An editor cannot hold bytes that are not
// UTF-8: such a file is still read (those bytes show as replacement characters) and the
// activity log says so, naming the way to run the file unchanged.
bool ReadScriptFile(const QString& file, QString& text, QString* error = nullptr);
// Connects to `db` and runs the file's bytes on `runner` (the shared runner when none is
// given). A failure is logged and shown as an error; false then.
bool ExecuteScriptFile(TDb& db, const QString& file, ISqlRunner* runner = nullptr);
