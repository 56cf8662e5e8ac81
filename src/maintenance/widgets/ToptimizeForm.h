// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The optimisation dialog "Optimizing", made for one run over the active connections (see
// TRunDialog for the bars, "Stop" and the start). A statement cancelled from its progress
// window ends the run as "Stop" does.
#include "maintenance/widgets/TRunDialog.h"

class TConnectionList;

class ToptimizeForm : public TRunDialog {
  Q_OBJECT
public:
  explicit ToptimizeForm(TConnectionList& list, QWidget* parent = nullptr);

protected:
  void Run() override;

private:
  TConnectionList& list_;
};

// Runs one optimisation of the list's active connections in a modal "Optimizing" dialog.
// Returns when the run has ended.
void RunOptimizeDialog(TConnectionList& list, QWidget* parent);
