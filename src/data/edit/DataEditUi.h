// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions the data editing commands ask the user, as hooks: the widget side installs
// the dialogs at start-up (InstallDataEditDialogs); without them every question is
// declined, except the confirmations and the one-line input box, which go straight to the
// message-box and dialog seams.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TData;

// One row of the record editor: a column, its value, and whether the INSERT names it.
struct TInsertRow {
  QString name;
  QString value;          // the NULL marker for NULL
  bool included = false;  // false: left out, the database default applies
  QStringList choices;    // values found in the data grid, offered in the drop-down
};

// What the fill dialog asks for.
struct TFillRequest {
  QString columnName;
  qint64 first = 1;
  QString stepKind = QStringLiteral("+");  // "=", "+" or "-"
  qint64 step = 1;
  int previewRows = 0;
};

struct TDataEditUi {
  // The value editor: multi-line text; true on "Save".
  std::function<bool(const QString& caption, const QString& prompt, QString& value)> editText;
  // The three-way choice True/False/null; the value becomes "0", "1" or `nullMarker`.
  std::function<bool(const QString& caption, const QString& prompt, const QString& nullMarker, QString& value)> editBoolean;
  // The drop-down choice; the index chosen.
  std::function<bool(const QString& caption, const QString& prompt, int& index, const QStringList& items)> selectItem;
  // A one-line input box.
  std::function<bool(const QString& caption, const QString& prompt, QString& value)> inputLine;
  // Shows a message and a statement that changes data; true when the user lets it run.
  std::function<bool(const QString& message, const QString& statement)> confirmStatement;
  // The record editor ("Insert"): true when the user inserts; rows hold the values.
  std::function<bool(const QString& tableName, QList<TInsertRow>& rows)> editRecord;
  // The fill dialog; true on OK with the request filled in.
  std::function<bool(TFillRequest& request)> askFill;
  // The column finder over the entries given (column names with descriptions); the chosen
  // entry, empty when none was chosen.
  std::function<QString(const QStringList& entries)> chooseColumn;
  // The address opener for several addresses (opened one by one on a timer).
  std::function<void(const QStringList& addresses)> openAddresses;
};

// The hooks in use (the defaults described above until something is installed).
TDataEditUi& DataEditUi();
// Puts the defaults back.
void ResetDataEditUi();
