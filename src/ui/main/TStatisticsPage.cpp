// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TStatisticsPage.h"

#include "catalog/TDb.h"
#include "catalog/charts/StatisticsChoices.h"
#include "foundation/sql/StatementWait.h"
#include "platform/Platform.h"
#include "ui/WidgetNames.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The controls are hidden until Statistics finds X-axis columns; the one-second timer is created
// here but started only by SetCurrent.
TStatisticsPage::TStatisticsPage(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("tsStatistics"));
  auto* layout = new QVBoxLayout(this);
  controls_ = Named(new QWidget(this), QStringLiteral("pnlStatistics"));
  auto* row = new QHBoxLayout(controls_);
  auto* xLabel = new QLabel(QStringLiteral("X axis:"), controls_);
  stCX_ = Named(new QComboBox(controls_), QStringLiteral("stCX"), QStringLiteral("X axis"));
  xLabel->setBuddy(stCX_);
  stCXPer_ = Named(new QComboBox(controls_), QStringLiteral("stCXPer"), QStringLiteral("Period"));
  stCY_ = Named(new QComboBox(controls_), QStringLiteral("stCY"), QStringLiteral("Y axis"));
  stCY_->hide();  // the page counts rows; a sum would need statements of its own
  Button12_ = Named(new QPushButton(QStringLiteral("execute"), controls_), QStringLiteral("Button12"));
  Button13_ = Named(new QPushButton(QStringLiteral("stop"), controls_), QStringLiteral("Button13"));
  pbStat_ = Named(new QProgressBar(controls_), QStringLiteral("pbStat"), QStringLiteral("Next rewrite"));
  // The bar's range matches the ticker's, so its progress value is shown directly.
  pbStat_->setRange(0, TStatisticsTicker::kMaximum);
  pbStat_->setValue(0);
  pbStat_->setTextVisible(false);
  row->addWidget(xLabel);
  row->addWidget(stCX_);
  row->addWidget(stCXPer_);
  row->addWidget(stCY_);
  row->addWidget(Button12_);
  row->addWidget(Button13_);
  row->addWidget(pbStat_, 1);
  layout->addWidget(controls_);
  layout->addStretch(1);
  controls_->hide();
  tmrStatistic_ = new QTimer(this);
  tmrStatistic_->setObjectName(QStringLiteral("tmrStatistic"));
  tmrStatistic_->setInterval(1000);
  connect(tmrStatistic_, &QTimer::timeout, this, &TStatisticsPage::TimerStep);
  // Choosing an X column refills the periods; choosing a period writes and opens the page at once.
  connect(stCX_, &QComboBox::activated, this, [this](int) { RefillPeriods(); });
  connect(stCXPer_, &QComboBox::activated, this, [this](int) { Button12Click(); });
  connect(Button12_, &QPushButton::clicked, this, &TStatisticsPage::Button12Click);
  connect(Button13_, &QPushButton::clicked, this, &TStatisticsPage::Button13Click);
}

void TStatisticsPage::Statistics(TDb& db, const TTable& table) {
  // Only the table name is kept; the record is asked through the hook at each later step.
  table_ = table.Name;
  stCX_->clear();
  stCY_->clear();
  const TColumnList* columns = db.GetColumns(table.Name);
  if (columns) {
    stCY_->addItems(StatisticsYChoices(db, *columns));
    stCX_->addItems(StatisticsXColumns(*columns));
  }
  // Without any X column the combos stay empty and the whole control row is hidden.
  controls_->setVisible(stCX_->count() > 0);
  if (stCX_->count() == 0) return;
  stCX_->setCurrentIndex(0);
  stCY_->setCurrentIndex(0);
  RefillPeriods();
}

void TStatisticsPage::RefillPeriods() {
  stCXPer_->clear();
  // Without a hook or a table the periods are built from a null column.
  TDb* db = db_ ? db_() : nullptr;
  const TColumnList* columns = db && !table_.isEmpty() ? db->GetColumns(table_) : nullptr;
  stCXPer_->addItems(StatisticsPeriods(columns ? StatisticsColumn(*columns, stCX_->currentText()) : nullptr));
  // The default period is set only when the list is long enough to hold it.
  if (stCXPer_->count() > kDefaultStatisticsPeriod) stCXPer_->setCurrentIndex(kDefaultStatisticsPeriod);
}

TStatisticsRun TStatisticsPage::StatisticsRegenerate() {
  TDb* db = db_ ? db_() : nullptr;
  // Any missing piece returns an empty run instead of touching the database.
  if (db == nullptr || table_.isEmpty() || stCX_->count() == 0 || stCXPer_->currentIndex() < 0) return {};
  // The period combo's index is cast to TAfterType, so the order of StatisticsPeriods must follow
  // that enum.
  return ::StatisticsRegenerate(*db, table_, stCX_->currentText(), static_cast<TAfterType>(stCXPer_->currentIndex()));
}

void TStatisticsPage::Button12Click() {
  const TStatisticsRun run = StatisticsRegenerate();
  // A cancelled write also stops the timer, as "stop" does.
  if (run.cancelled) {
    Button13Click();
    return;
  }
  if (!run.file.isEmpty()) Platform().desktop().openUrl(run.file);
}

void TStatisticsPage::Button13Click() {
  wanted_ = false;
  tmrStatistic_->stop();
}

void TStatisticsPage::TimerStep() {
  // While a statement runs the tick is skipped whole: the bar does not advance.
  if (StatementRunning()) return;
  const bool rewrite = ticker_.Step();
  pbStat_->setValue(ticker_.Progress());
  if (!rewrite) return;
  tmrStatistic_->stop();  // a step that shows a box or waits for the database never overlaps the next
  const TStatisticsRun run = StatisticsRegenerate();
  if (run.cancelled) Button13Click();
  else if (wanted_) tmrStatistic_->start();
}

void TStatisticsPage::SetCurrent(bool current) {
  if (!current) {
    Button13Click();
    return;
  }
  // Becoming current restarts the count from zero, so the first rewrite comes a full cycle later.
  ticker_.Reset();
  pbStat_->setValue(0);
  StartTimer();
}

void TStatisticsPage::StartTimer() {
  wanted_ = true;
  tmrStatistic_->start();
}

bool TStatisticsPage::TimerRunning() const { return tmrStatistic_->isActive(); }
