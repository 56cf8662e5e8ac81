// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal dialogs and input boxes for tests: each dialog is handed to the next queued
// handler, which may fill its controls and returns the result; input boxes take queued texts.
#include "platform/DialogSeam.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

class TScriptedDialogs : public IDialogSeam {
public:
  int execModal(QObject* dialog) override;
  bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;

  std::deque<std::function<int(QObject*)>> handlers;
  std::deque<std::optional<QString>> inputs;  // nullopt = the user cancelled
  QStringList dialogsShown;                    // object names of the dialogs run
  QStringList promptsShown;
  int unexpected = 0;
};
