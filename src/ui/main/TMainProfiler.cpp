// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Check for Changes": the data profiler watches the data page's query,
// borrowing its data panel while it shows.
#include "ui/main/TMain.h"

#include "maintenance/widgets/TDataProfiler.h"
#include "ui/main/DataPageWatch.h"
#include "ui/main/TDataPage.h"

void TMain::InstallDataProfiler() {
  profiler_ = new TDataProfiler(this);
  profiler_->restorePanel = [this] { dataPage_->RestoreDataPanel(); };
  profiler_->fitWidths = [this] { dataPage_->fitWidths(); };
  dataPage_->SetCheckForChangesHooks([this] { btnAnalyzeClick(); }, [this] { CheckNewRecords(); });
}

void TMain::btnAnalyzeClick() {
  if (profiler_->HoldsPanel()) {
    profiler_->reject();
    return;
  }
  if (dataPage_->Db() == nullptr || dataPage_->Table() == nullptr) return;
  profiler_->ShowPanel(dataPage_->DataPanel(), dataPage_->dataMaster().TableName(), WatchDataPage(*dataPage_));
}
