// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scripted/ScriptedFileDialogs.h"

// Every file dialog records its caption and consumes one queued answer. With the queue empty it
// returns an empty list.
QStringList TScriptedFileDialogs::next(const QString& caption) {
  captionsShown.append(caption);
  if (answers.empty()) return {};
  QStringList answer = answers.front();
  answers.pop_front();
  return answer;
}

// value(0) turns an empty answer into an empty string, which callers read as cancelled.
QString TScriptedFileDialogs::getOpenFileName(const QString& caption, const QString&, const QString&) {
  return next(caption).value(0);
}

QStringList TScriptedFileDialogs::getOpenFileNames(const QString& caption, const QString&, const QString&) {
  return next(caption);
}

// The dir argument is what gets recorded as the proposed name, before the answer is taken.
QString TScriptedFileDialogs::getSaveFileName(const QString& caption, const QString& dir, const QString&) {
  proposedNames.append(dir);
  return next(caption).value(0);
}

QString TScriptedFileDialogs::getExistingDirectory(const QString& caption, const QString&) {
  return next(caption).value(0);
}
