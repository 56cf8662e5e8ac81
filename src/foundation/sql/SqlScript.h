#pragma once
// Splitting a script into the batches that are sent one by one: "GO" lines and
// "DELIMITER" lines end a batch and are never sent; with a custom delimiter, a line that
// ends with it ends the batch (the delimiter itself is not sent). With the default ";"
// the statements between "GO"/"DELIMITER" lines go together as one batch.
#include <QString>
#include <QStringList>

// The batches of a script, in the order they run; blank batches are left out. Lines are
// joined with CR LF.
QStringList SplitSqlScript(const QString& script);

// The script's lines (CR LF, LF and CR alone all end a line).
QStringList SqlScriptLines(const QString& script);
