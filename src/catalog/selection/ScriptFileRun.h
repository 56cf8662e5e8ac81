#pragma once
// Running a script file against a connection: the activity log gets the file's banner, then
// the file's text runs as a script of batches on the shared runner.
#include <QString>

class ISqlRunner;
class TDb;

// Reads the file whole as UTF-8 text; false with the reason in `error` when it cannot.
bool ReadScriptFile(const QString& file, QString& text, QString* error = nullptr);
// Connects to `db` and runs the file on `runner` (the shared runner when none is given).
// A failure is logged and shown as an error; false then.
bool ExecuteScriptFile(TDb& db, const QString& file, ISqlRunner* runner = nullptr);
