// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/TqueryTab.h"

#include "catalog/TDb.h"
#include "catalog/connlist/SelectedDb.h"
#include "data/TData.h"
#include "data/widgets/TDataGridBinder.h"
#include "data/widgets/Tgotof.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/text/Numbers.h"
#include "platform/Platform.h"
#include "query/FormatSql.h"
#include "query/ParamValueEdit.h"
#include "query/export/ExportFile.h"
#include "query/SpeedTestQuery.h"
#include "query/SqlEditorText.h"
#include "query/TParameter.h"
#include "query/widgets/Tcloud.h"
#include "query/widgets/Tclouddown.h"
#include "query/widgets/TquerySpeedTest.h"
#include "query/widgets/TsqlMemo2.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds one query tab from an editor panel and a result panel in a vertical splitter, and hands
// its commands to TQueryRun, which fills the TStringGrid through the TData controller. The tab
// owns the grid, the controller, the runner and the history, and the destructor removes the view
// and the controller before the grid they are bound to. SetDb loads the history and the completion
// names; the parameter rows live in paramRows_ and ShowParamList redraws them into ParamList, with
// fillingParamList_ set so that the cellChanged signals the redraw causes are ignored. The heights
// here, in pixels, are the editor's starting height, its height once rows have shown, and how
// close to full the editor must be before showResultGrid shrinks it.
constexpr int kEditorHeight = 127;
constexpr int kEditorHeightAfterRows = 105;
constexpr int kFillSlack = 20;

void Name(QWidget* widget, const QString& name) { widget->setObjectName(name); }

QPushButton* Button(const QString& text, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  Name(button, name);
  return button;
}
} // namespace

// grid_ is made in the initializer list because the TData controller built in the body takes a
// reference to it.
TqueryTab::TqueryTab(QWidget* parent, TDb* db) : QWidget(parent), grid_(std::make_unique<TStringGrid>()) {
  Name(this, QStringLiteral("queryTab"));
  // A random number is appended to the editor's object name, so the editors of different tabs are
  // likely to have different names.
  sufix = QString::number(QRandomGenerator::global()->bounded(1215752191));
  dataQuery = new TData(*grid_, this);
  // The runner is built after dataQuery because it takes a reference to it; the callback lets the
  // runner show and size the result grid.
  run_ = std::make_unique<TQueryRun>(*dataQuery, history_);
  run_->SetFirstRowsShown([this] { showResultGrid(); });

  splitter_ = new QSplitter(Qt::Vertical, this);
  Name(splitter_, QStringLiteral("splQuery"));
  // The editor panel must come first: BuildResultPanel gives SqlQuery its execute button and
  // BuildMenu hooks SqlQuery's menu, and both would use a null pointer in the other order.
  BuildEditorPanel(splitter_);
  BuildResultPanel(splitter_);
  BuildMenu();
  // The editor starts at 127 pixels and the results at 400; the splitter scales these to the space
  // it actually has.
  splitter_->setSizes({kEditorHeight, 400});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter_);

  CloseBtn = new QToolButton(this);
  Name(CloseBtn, QStringLiteral("CloseBtn"));
  CloseBtn->setText(QStringLiteral("x"));
  CloseBtn->setAutoRaise(true);
  CloseBtn->hide();  // the host places it on the page header

  setFocusProxy(SqlQuery);  // entering the tab focuses the editor
  // SetDb comes last because it uses dataQuery, the history box and the editor's completion, all
  // made above.
  SetDb(db);
}

TqueryTab::~TqueryTab() {
  // The view and the controller go before the grid they are bound to.
  delete QueryGrid;
  QueryGrid = nullptr;
  delete dataQuery;
  dataQuery = nullptr;
  run_.reset();
}

void TqueryTab::BuildEditorPanel(QSplitter* splitter) {
  pnlQueryQuery = new QWidget(splitter);
  Name(pnlQueryQuery, QStringLiteral("pnlQueryQuery"));
  SqlQuery = new TsqlMemo2(pnlQueryQuery, true);
  Name(SqlQuery, QStringLiteral("SqlQuery") + sufix);
  SqlQuery->setWrapMode(TsqlMemo2::WrapWord);
  SqlQuery->setText(QString());

  ParamList = new QTableWidget(0, 2, pnlQueryQuery);
  Name(ParamList, QStringLiteral("ParamList"));
  ParamList->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Value")});
  ParamList->horizontalHeader()->setStretchLastSection(true);
  ParamList->verticalHeader()->hide();
  ParamList->setMaximumWidth(320);
  // The list stays hidden until PrepareParamList finds parameters.
  ParamList->hide();
  // cellChanged also fires while ShowParamList fills the table, and ParamListSetEditText ignores
  // those signals.
  connect(ParamList, &QTableWidget::cellChanged, this, &TqueryTab::ParamListSetEditText);

  auto* row = new QHBoxLayout(pnlQueryQuery);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(SqlQuery, 1);
  row->addWidget(ParamList);
  splitter->addWidget(pnlQueryQuery);
}

void TqueryTab::BuildResultPanel(QSplitter* splitter) {
  auto* panel = new QWidget(splitter);
  Name(panel, QStringLiteral("pnlQueryResult"));
  Button5 = Button(QStringLiteral("execute"), QStringLiteral("Button5"), panel);
  Button6 = Button(QStringLiteral("clear"), QStringLiteral("Button6"), panel);
  Button8 = Button(QStringLiteral("Format SQL"), QStringLiteral("Button8"), panel);
  connect(Button5, &QPushButton::clicked, this, &TqueryTab::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TqueryTab::Button6Click);
  connect(Button8, &QPushButton::clicked, this, &TqueryTab::Button8Click);
  SqlQuery->setExecuteButton(Button5);

  ComboBox1 = new QComboBox(panel);
  Name(ComboBox1, QStringLiteral("ComboBox1"));
  // ComboBox1Select turns the chosen text into a count with RunRepeatCount and treats 0 as an
  // error.
  ComboBox1->addItems({QStringLiteral("RUN 10x"), QStringLiteral("RUN 100x"), QStringLiteral("RUN 1000x")});
  ComboBox1->setAccessibleName(QStringLiteral("Speed test"));
  // Visibility is set only here, so a speed test window created after this tab does not make the
  // box show in it.
  ComboBox1->setVisible(TquerySpeedTest::Shared() != nullptr);  // offered where the program made the window
  connect(ComboBox1, &QComboBox::activated, this, &TqueryTab::ComboBox1Select);

  QueryHistory = new QComboBox(panel);
  Name(QueryHistory, QStringLiteral("QueryHistory"));
  QueryHistory->setAccessibleName(QStringLiteral("Query history"));
  QueryHistory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  QueryHistory->setMinimumContentsLength(20);
  // activated fires even when the same entry is chosen again, so choosing the current entry
  // reloads it into the editor.
  connect(QueryHistory, &QComboBox::activated, this, &TqueryTab::QueryHistorySelect);

  lblQueryTable = new QLabel(panel);
  Name(lblQueryTable, QStringLiteral("lblQueryTable"));
  lblQueryInfo = new QLabel(panel);
  Name(lblQueryInfo, QStringLiteral("lblQueryInfo"));

  QueryGrid = new TStringGridView(grid_.get(), panel);
  QueryGrid->SetName(QStringLiteral("QueryGrid"), QStringLiteral("Query result"));
  QueryGrid->hide();
  // The tab's own keys come first; the binder draws the cells and keeps the labels.
  QueryGrid->installEventFilter(this);
  // The binder ties the controller to the view and keeps the row label and the name label up to
  // date.
  auto* binder = new TDataGridBinder(*dataQuery, *QueryGrid);
  binder->SetRowsLabel(lblQueryInfo);
  binder->SetNameLabel(lblQueryTable);
  QueryGrid->setContextMenuPolicy(Qt::NoContextMenu);  // a query result has no popup menu

  auto* bar = new QHBoxLayout;
  bar->addWidget(Button5);
  bar->addWidget(Button6);
  bar->addWidget(Button8);
  bar->addWidget(ComboBox1);
  bar->addWidget(QueryHistory, 1);
  bar->addWidget(lblQueryTable);
  bar->addWidget(lblQueryInfo);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(bar);
  column->addWidget(QueryGrid, 1);
  splitter->addWidget(panel);
}

void TqueryTab::BuildMenu() {
  PopupMenuQuery = new QMenu(this);
  PopupMenuQuery->setObjectName(QStringLiteral("PopupMenuQuery"));
  QMenu* exportTo = PopupMenuQuery->addMenu(QStringLiteral("Export query to"));
  File1 = exportTo->addAction(QStringLiteral("file"));
  File1->setShortcut(QKeySequence(Qt::Key_F6));
  secondcomputer1 = exportTo->addAction(QStringLiteral("another computer"));
  secondcomputer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
  QMenu* importFrom = PopupMenuQuery->addMenu(QStringLiteral("Import query from"));
  anothercomputer1 = importFrom->addAction(QStringLiteral("another computer"));
  anothercomputer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7));
  // With WidgetWithChildrenShortcut and the actions added to the tab, F6, Ctrl+F6 and Ctrl+F7 act
  // only while focus is inside this tab, so several tabs can hold the same keys.
  for (QAction* action : {File1, secondcomputer1, anothercomputer1}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  }
  connect(File1, &QAction::triggered, this, &TqueryTab::File1Click);
  connect(secondcomputer1, &QAction::triggered, this, &TqueryTab::secondcomputer1Click);
  connect(anothercomputer1, &QAction::triggered, this, &TqueryTab::anothercomputer1Click);

  SqlQuery->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SqlQuery, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // A new menu is built on each request: the editor's standard actions first, then the tab's
    // export and import submenus.
    QMenu* menu = SqlQuery->createStandardContextMenu();
    // This is the fallback when the editor supplies no standard menu.
    if (menu == nullptr) menu = new QMenu(this);
    menu->addSeparator();
    menu->addActions(PopupMenuQuery->actions());
    menu->exec(SqlQuery->mapToGlobal(pos));
    // exec blocks until the menu closes, so it can be deleted here; the shared actions stay, since
    // PopupMenuQuery and its submenus own them.
    delete menu;
  });
}

void TqueryTab::SetDb(TDb* db) {
  db_ = db;
  dataQuery->DB = db;
  // With no connection the history is loaded for an empty id; the box is refilled right after.
  history_.Load(db ? db->id : QString());
  FillHistoryBox();
  // Completion names change only when the connection has its tables; otherwise the editor keeps
  // the list it had.
  if (db && db->tables) {
    QStringList names;
    for (const auto& table : *db->tables) names << table->Name;
    SetTables(names);
  }
}

void TqueryTab::SetTables(const QStringList& tableNames) { SqlQuery->SetCompletionTables(tableNames); }

void TqueryTab::SetSql(const QString& text) {
  SqlQuery->Assigne(text);
  PrepareParamList();
}

QString TqueryTab::Sql() const { return SqlQuery->text(); }

void TqueryTab::FillHistoryBox() {
  QueryHistory->clear();
  QueryHistory->addItems(history_.Items());
  // With no current entry the box shows nothing, and choosing any entry, the first one included,
  // emits activated.
  QueryHistory->setCurrentIndex(-1);
}

void TqueryTab::ShowParamList() {
  fillingParamList_ = true;
  // The table is rebuilt from paramRows_ each time, with the key column made read-only so that
  // only values can be edited.
  ParamList->setRowCount(static_cast<int>(paramRows_.size()));
  for (int r = 0; r < paramRows_.size(); ++r) {
    auto* key = new QTableWidgetItem(paramRows_[r].key);
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    ParamList->setItem(r, 0, key);
    ParamList->setItem(r, 1, new QTableWidgetItem(paramRows_[r].value));
  }
  fillingParamList_ = false;
  ParamList->setVisible(paramListShown_);
}

void TqueryTab::PrepareParamList() {
  // Without a connection, kTextToolsEngine is the engine used to find the parameters.
  const TEngine engine = db_ ? db_->Engine() : kTextToolsEngine;
  TParameter::FillByQuery(Sql(), paramRows_, engine);
  paramListShown_ = !paramRows_.isEmpty();
  ShowParamList();
}

void TqueryTab::ParamListSetEditText(int row, int col) {
  // Signals raised while filling, edits outside the Value column and rows outside paramRows_ are
  // ignored.
  if (fillingParamList_ || col != 1 || row < 0 || row >= paramRows_.size()) return;
  const QString typed = ParamList->item(row, 1)->text();
  // ApplyParamValueEdit gets the stored and the typed value; the list is then redrawn from
  // paramRows_, so it shows what was stored rather than the raw typed text.
  ApplyParamValueEdit(paramRows_, row, paramRows_[row].value, typed);
  ShowParamList();
}

void TqueryTab::ComboBox1Select() {
  TquerySpeedTest* speedTest = TquerySpeedTest::Shared();
  if (speedTest == nullptr) return;
  const int count = RunRepeatCount(ComboBox1->currentText());
  // A count of 0 means the chosen text gave no count.
  if (count == 0) {
    DlgChyba(QStringLiteral("Internal error n. 1851"));
    return;
  }
  TDb* db = db_ ? db_ : GetSelectedDb();
  // Nothing opens when there is no connection to use or when connecting fails.
  if (db == nullptr || !db->dbConnect()) return;
  // The statement is rewritten by SpeedTestSql for the engine, and Prepare resets the speed test
  // grid before the modal dialog opens.
  speedTest->Prepare(SpeedTestSql(Sql(), db->Engine()), count);
  Platform().dialogs().execModal(speedTest);
}

void TqueryTab::Button5Click() {
  lblQueryTable->clear();
  TDb* db = db_ ? db_ : GetSelectedDb();
  // The controller's DB is switched only when a connection is at hand and differs from the one it
  // has.
  if (db != nullptr && db != dataQuery->DB) dataQuery->DB = db;
  lastOutcome_ = run_->Run(db, Sql(), paramRows_, paramListShown_);
  ShowParamList();
  switch (lastOutcome_) {
    case TQueryRunOutcome::Rows: {
      showResultGrid();
      FillHistoryBox();
      QueryGrid->setFocus();
      break;
    }
    case TQueryRunOutcome::Executed:
      QueryGrid->hide();
      FillHistoryBox();
      QueryGrid->setFocus();
      break;
    case TQueryRunOutcome::Failed:
      // A failure shows nothing half-read; a cancel keeps the first rows that showed.
      if (run_->Cancelled() && run_->RowCount() > 0) {
        lblQueryInfo->setText(QStringLiteral("Cancelled: the first ") + FormatThousands(run_->RowCount()) +
                              QStringLiteral(" rows are shown."));
        break;
      }
      QueryGrid->hide();
      lblQueryInfo->setText(run_->Cancelled() ? QStringLiteral("Cancelled: no rows are shown.")
                                              : QStringLiteral("The statement failed: no rows are shown."));
      break;
    case TQueryRunOutcome::NotConnected:
    case TQueryRunOutcome::FillParameters:
      break;
  }
}

// The result grid shows, and takes most of the tab when the editor still fills it.
void TqueryTab::showResultGrid() {
  // The controller decides whether the grid shows; the splitter changes only when the run counted
  // at least one row.
  QueryGrid->setVisible(dataQuery->GridVisible());
  if (run_->RowCount() <= 0) return;
  const QList<int> sizes = splitter_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  // With sizes 500 and 10 the total is 510, and 500 ≥ 490 gives 105 and 405; with 300 and 210, 300
  // < 490 leaves them as they are.
  if (sizes.value(0) >= total - kFillSlack) splitter_->setSizes({kEditorHeightAfterRows, total - kEditorHeightAfterRows});
}

void TqueryTab::Button6Click() { SqlQuery->clear(); }

void TqueryTab::Button8Click() {
  const TEngine engine = db_ ? db_->Engine() : kTextToolsEngine;
  const QString formatted = formatSql(Sql(), engine);
  if (formatted != Sql()) SqlQuery->setText(formatted);
}

void TqueryTab::QueryHistorySelect(int index) {
  const QStringList items = history_.Items();
  // Entries are read again on each call; an index of -1 or past the end does nothing.
  if (index < 0 || index >= items.size()) return;
  SqlQuery->setText(TQueryHistory::ToStatement(items[index]));
  SqlQuery->setFocus();
}

bool TqueryTab::QueryGridKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
    Button5Click();
    return true;
  }
  if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
    const TStringGrid& grid = *grid_;
    const QString cell = grid.Cell(grid.Col(), grid.CurrentRow());
    // The grid marks NULL with nullV, which is copied as empty text.
    Platform().clipboard().setText(cell == nullV ? QString() : cell);
    return true;
  }
  if (event->key() == Qt::Key_G && event->modifiers() == Qt::ControlModifier) {
    GoToColumn();
    return true;
  }
  return false;
}

void TqueryTab::GoToColumn() {
  TStringGrid& grid = *grid_;
  QStringList names;
  // The names are the row-0 cells of the columns from 1 on; column 0 is skipped, and a grid with
  // no such columns opens no finder.
  for (int c = 1; c < grid.ColCount(); ++c) names << grid.Cell(c, 0);
  if (names.isEmpty()) return;
  Tgotof finder(this);
  const QString chosen = finder.Choose(names);
  if (chosen.isEmpty()) return;
  // Adding 1 maps the list index back to the grid column, because the names start at column 1;
  // among duplicate names, indexOf takes the first.
  const int col = static_cast<int>(names.indexOf(chosen)) + 1;
  // The row is kept at or below the fixed rows, so the cursor lands on data instead of a header
  // row.
  grid.SetCurrent(col, qMax(grid.CurrentRow(), grid.FixedRows()));
}

bool TqueryTab::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the grid are examined; keys that QueryGridKeyDown does not take go on as
  // usual.
  if (watched == QueryGrid && event->type() == QEvent::KeyPress && QueryGridKeyDown(static_cast<QKeyEvent*>(event)))
    return true;
  return QWidget::eventFilter(watched, event);
}

// caption_ is what SaveQueryToFile receives for the name it proposes.
void TqueryTab::File1Click() { SaveQueryToFile(caption_, Sql()); }

void TqueryTab::secondcomputer1Click() {
  Tcloud cloud(this);
  cloud.Start(Sql());
}

void TqueryTab::anothercomputer1Click() {
  Tclouddown clouddown(this);
  // Any result but Accepted leaves the editor untouched; on accept the whole text is replaced and
  // the parameters are found again.
  if (clouddown.Start() != QDialog::Accepted) return;
  SqlQuery->ReplaceAllText(clouddown.SourceText());
  PrepareParamList();
}
