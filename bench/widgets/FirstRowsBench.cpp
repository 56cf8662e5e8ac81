// SPDX-License-Identifier: GPL-3.0-or-later
// First rows on screen, in the program's own window, on the 1,000,000-row file:
//  - selecting its second table: from the click to the first paint of the data grid with that
//    table's rows, beside the first page's statement run bare;
//  - a query tab's SELECT * over a table: from the run to the first paint of the result grid
//    with rows, and to the whole result.
#include "catalog/TDb.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/widgets/TStatementProgress.h"
#include "query/widgets/TqueryTab.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TMain.h"
#include "ui/main/TTablesPage.h"
#include "widgets/BigSqliteFile.h"
#include "widgets/WidgetsBenchApp.h"
#include "BenchRecords.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {
// Notes the time of the first paint of a viewport for which `ready` holds.
class TPaintClock : public QObject {
public:
  TPaintClock(QWidget* viewport, std::function<bool()> ready) : ready_(std::move(ready)) { viewport->installEventFilter(this); }
  void Start() {
    paintedMs_ = -1;
    timer_.start();
  }
  double PaintedMs() const { return paintedMs_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && paintedMs_ < 0 && timer_.isValid() && ready_())
      paintedMs_ = static_cast<double>(timer_.nsecsElapsed()) / 1e6;
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<bool()> ready_;
  QElapsedTimer timer_;
  double paintedMs_ = -1;
};

// Runs the window's events until `painted` holds (at most 10 s).
void WaitForPaint(const TPaintClock& clock) {
  QElapsedTimer limit;
  limit.start();
  while (clock.PaintedMs() < 0 && limit.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_SwitchToASecondBigTable(benchmark::State& state) {
  EnsureApplication();
  TStatementProgress::Install();
  const QString file = BigSqliteFile();
  TMain main;
  main.resize(1280, 800);
  main.show();
  if (!main.FormShow({QStringLiteral("kestrel"), file})) {
    state.SkipWithError("the file did not open");
    return;
  }
  TTablesPage& tables = *main.TablesPage();
  TStringGridView& grid = *main.DataPage()->DataGridView();
  QString wanted;
  TPaintClock clock(grid.viewport(), [&] {
    const TData* data = TData::loadByGrid(grid.Grid());
    return data != nullptr && data->TableName() == wanted && data->dataGrid->Cell(0, 1) == QStringLiteral(".");
  });
  std::vector<double> switches, bare;
  for (auto _ : state) {
    for (const QString& table : {QStringLiteral("big"), QStringLiteral("big2")}) {
      wanted = table;
      const QRect cell = tables.GridView()->CellRect(1, tables.RowOfName(table));
      clock.Start();
      QTest::mouseClick(tables.GridView()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
      WaitForPaint(clock);
      QTest::qWait(100);  // the count and the sizes that follow the page end before the next click
      if (table == QStringLiteral("big2")) switches.push_back(clock.PaintedMs());
    }
    bare.push_back(PageBareMs(file, "SELECT * FROM \"big2\" ORDER BY \"id\" DESC LIMIT 1000 OFFSET 0"));
  }
  state.counters["switch_ms"] = Median(switches);
  state.counters["first_page_bare_ms"] = Median(bare);
  state.counters["ratio"] = Median(switches) / Median(bare);
}
BENCHMARK(BM_SwitchToASecondBigTable)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_QueryTabFirstRows(benchmark::State& state) {
  EnsureApplication();
  TStatementProgress::Install();
  auto db = SqliteBenchRecord(QStringLiteral("bench_first_rows"), BigSqliteFile());
  if (!db->dbConnect()) {
    state.SkipWithError("the file did not open");
    return;
  }
  TqueryTab tab(nullptr, db.get());
  tab.resize(1200, 800);
  tab.show();
  tab.SqlQuery->setText(QStringLiteral("SELECT * FROM big"));
  TPaintClock clock(tab.QueryGrid->viewport(), [&tab] { return tab.dataQuery->dataGrid->RowCount() > 1; });
  std::vector<double> first, whole;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    clock.Start();
    tab.Button5Click();
    whole.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    WaitForPaint(clock);
    first.push_back(clock.PaintedMs());
  }
  state.counters["first_rows_ms"] = Median(first);
  state.counters["whole_result_ms"] = Median(whole);
}
BENCHMARK(BM_QueryTabFirstRows)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
