// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scripted/ScriptedDialogs.h"

#include <QObject>

// The dialog's object name, or an empty string for null, is recorded before the queue is checked,
// so unexpected dialogs show up too. Each handler answers exactly one dialog.
int TScriptedDialogs::execModal(QObject* dialog) {
  dialogsShown.append(dialog ? dialog->objectName() : QString());
  if (handlers.empty()) {
    ++unexpected;
    return 0;  // rejected
  }
  auto handler = std::move(handlers.front());
  handlers.pop_front();
  return handler(dialog);
}

bool TScriptedDialogs::inputQuery(const QString& caption, const QString& prompt, QString& value) {
  promptsShown.append(caption + QLatin1Char('\n') + prompt);
  // An empty queue counts as unexpected and reads as a cancel. A queued nullopt is a deliberate
  // cancel and leaves value untouched.
  if (inputs.empty()) {
    ++unexpected;
    return false;
  }
  const std::optional<QString> answer = inputs.front();
  inputs.pop_front();
  if (!answer) return false;
  value = *answer;
  return true;
}
