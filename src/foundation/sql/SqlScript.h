// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splitting a script into the batches that are sent one by one: "GO" lines (a "--" comment
// may follow the GO) and "DELIMITER" lines end a batch and are never sent; with a custom
// delimiter, a line that ends with it ends the batch (the delimiter itself is not sent). With the default ";"
// the statements between "GO"/"DELIMITER" lines go together as one batch.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The batches of a script, in the order they run; blank batches are left out. Lines are
// joined with CR LF.
QStringList SplitSqlScript(const QString& script);

// The batches of a script file as its own bytes: every batch is one stretch of the file,
// with the file's line breaks and any bytes that are not UTF-8 as they are. Only ASCII
// characters count as blanks, so no byte of a multi-byte UTF-8 character is ever trimmed.
QList<QByteArray> SplitSqlScriptBytes(const QByteArray& script);

// The script's lines (CR LF, LF and CR alone all end a line).
QStringList SqlScriptLines(const QString& script);

// Which characters are blanks: any Unicode blank, or (for bytes read as Latin-1) ASCII ones.
enum class TScriptBlanks { Unicode, Ascii };

// Whether a line ends a batch as a "GO" line: trimmed, cut before its first "--" and
// trimmed again, it reads "GO" in any letter case ("go -- done" counts).
bool IsGoLine(QStringView line, TScriptBlanks blanks = TScriptBlanks::Unicode);

// One line of a batch: where it starts in the script and where it ends (before its line
// break; before a custom delimiter and the blanks around it on the batch's last line).
struct TScriptLine {
  qsizetype start = 0;
  qsizetype end = 0;
};
using TScriptBatch = QList<TScriptLine>;

// The batches of a script as the places of their lines; blank batches are left out.
QList<TScriptBatch> SqlScriptBatches(QStringView script, TScriptBlanks blanks = TScriptBlanks::Unicode);
