// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Other modal dialogs and the one-line input box.
#include <QString>

class QObject;

class IDialogSeam {
public:
  virtual ~IDialogSeam() = default;
  // Runs a modal dialog (a QDialog, passed as its QObject) and returns its result code.
  virtual int execModal(QObject* dialog) = 0;
  // One-line input box; true when the user confirmed, with the text in value.
  virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
};
