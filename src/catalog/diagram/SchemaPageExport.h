// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Export schema diagram": writes the schema page of a connection where the user chooses
// and opens it with the desktop's default handler.
#include <QString>

class TDb;

// The file name the save dialog proposes.
inline const QString kSchemaPageFileName = QStringLiteral("database_schema.html");

// Asks for the file (cancel ends), writes the page (UTF-8, CR LF) atomically and, when the
// page loads its script from beside itself, the program's own script into "js/" there
// unless one exists. Opens the page when everything is written; a failed write shows
// "IO error - " + the file name and opens nothing. True when the page was opened.
bool ExportSchemaPage(TDb& db);

// The program's own page script (a resource).
QByteArray SchemaPageScript();
