// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The backup dialog "Backuping", made for one run over the active connections (see
// TRunDialog for the bars, "Stop" and the start).
#include "maintenance/widgets/TRunDialog.h"

#include <QDate>

class TConnectionList;

class TbackupForm : public TRunDialog {
  Q_OBJECT
public:
  TbackupForm(TConnectionList& list, const QString& backupDir, const QDate& date, QWidget* parent = nullptr);

protected:
  void Run() override;

private:
  TConnectionList& list_;
  QString backupDir_;
  QDate date_;
};

// Runs one backup of the list's active connections in a modal "Backuping" dialog, dated
// by the clock seam. Returns when the run has ended.
void RunBackupDialog(TConnectionList& list, const QString& backupDir, QWidget* parent);
