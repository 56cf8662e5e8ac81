// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading script files: a file's statements reach the server with the file's own bytes and
// line breaks (raw binary values in a dump's literals, text that is not UTF-8, LF line ends
// in routine bodies); TDb::ExecuteFile runs them.
#include <QByteArray>
#include <QString>

// The bytes without a leading UTF-8 byte-order mark.
QByteArray WithoutUtf8Bom(QByteArray bytes);
// Reads the file whole, without a UTF-8 byte-order mark; false with the reason in `error`
// when it cannot.
bool ReadScriptFileBytes(const QString& file, QByteArray& bytes, QString* error = nullptr);
// Reads the file as UTF-8 text for an editor. An editor cannot hold bytes that are not
// UTF-8: such a file is still read (those bytes show as replacement characters) and the
// activity log says so, naming the way to run the file unchanged.
bool ReadScriptFile(const QString& file, QString& text, QString* error = nullptr);
