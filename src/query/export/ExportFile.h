// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exported text on disk: the save dialog proposes a safe file name, the text is written
// whole (UTF-8) or not at all, and the file is then shown in the file manager.
#include <QString>
#include <QStringList>

class TDb;
class TFunction;

// The lines, each followed by a line break (LF).
QString ExportText(const QStringList& lines);
// Asks for a file (name + ".sql" proposed, the name made safe); empty when cancelled.
QString AskExportFile(const QString& name);
// Writes `text` whole as UTF-8; on failure the "IO error - " box and an existing file
// stays as it was. False when it failed.
bool WriteExportFile(const QString& path, const QString& text);
// Writes the text, then shows the file in the file manager; false (nothing shown) on failure.
bool SaveExportFile(const QString& path, const QString& text);
// "Save … to file": asks "Do you want to save <kind> <name> to file?", then a file, and
// writes the routine's definition followed by a line break. A definition the server does
// not show is reported and nothing is written. True when a file was written.
bool ExportFunctionFoFile(TDb& db, TFunction& routine);
// "Export query to" > "file" (F6) of a query tab and of the data filter: asks "Do you want
// to save " + label + " to file?", then a file (label + ".sql" proposed, made safe), writes
// the text as it is and shows the file. True when a file was written.
bool SaveQueryToFile(const QString& label, const QString& text);
