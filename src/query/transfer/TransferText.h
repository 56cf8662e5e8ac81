// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text rules of a transfer to another computer: how a query is cut into lines, how
// the relay's progress answer reads, the form a request's fields are sent in, and how the
// relay's JSON answers are read.
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

using TTransferFields = QList<QPair<QString, QString>>;

// Number of line breaks in the text (CR LF, LF or CR alone) + 1.
int TransferLineCount(const QString& text);
// Line `line` (from 1) of a text whose breaks are CR LF.
QString TransferLine(const QString& crLfText, int line);
// The number after the first "d:" (at most 100 characters read); -1 when there is no "d:".
int TransferProgress(const QString& answer);
// The fields as an HTML form body, every character but letters, digits and "-._~"
// percent-encoded (so "+", "&", "=" and "%" arrive as they were).
QByteArray TransferForm(const TTransferFields& fields);
// A relay's answer cut to a length a message box shows readably.
QString ReadableAnswer(const QString& answer);

// The answer as a JSON object; false when it is none.
bool ReadJsonObject(const QString& answer, QJsonObject& object);
// A member that is a string or a number, as text; false when it is missing or neither.
bool JsonText(const QJsonObject& object, const QString& name, QString& text);
