// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/DialogSeam.h"

// Widget dialogs, each shown over whichever window is active at the time of the call.
class TWidgetDialogs : public IDialogSeam {
public:
  int execModal(QObject* dialog) override;
  bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
};
