// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/DataPageWatch.h"

#include "catalog/TTable.h"
#include "ui/main/TDataPage.h"

// All four functions capture `page` by reference, so the returned data may be used only while that
// page exists. rowCount gives 0 when the page has no table.
TWatchedData WatchDataPage(TDataPage& page) {
  TWatchedData data;
  data.rerun = [&page] {
    TWatchedRun run;
    run.error = page.ExecuteQuietly(run.cancelled);
    return run;
  };
  data.rowCount = [&page] { return page.Table() != nullptr ? page.Table()->SelectedRows : 0; };
  data.rowsText = [&page] { return page.dataMaster().RowsText(); };
  data.grid = [&page]() -> const TStringGrid* { return &page.DataGrid(); };
  return data;
}
