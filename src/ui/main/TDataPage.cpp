// SPDX-License-Identifier: GPL-3.0-or-later
// The "Data" page: its controls and the wiring between them and the two data controllers.
#include "ui/main/TDataPage.h"

#include "data/DataCommands.h"
#include "data/edit/DataValueEdit.h"
#include "data/widgets/TDataGridBinder.h"
#include "data/widgets/TdataForm.h"
#include "foundation/grid/GridOps.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "ui/main/FirstRowsProbe.h"
#include "ui/WidgetNames.h"
#include "query/export/ExportFile.h"
#include "query/widgets/TsqlMemo2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Adding a widget to a tool bar creates an action for it. Callers fetch that action as the bar's
// last one to show or hide the button.
QToolButton* AddButton(QToolBar* bar, const char* name, const QString& caption) {
  auto* button = Named(new QToolButton(bar), name);
  button->setText(caption);
  button->setToolTip(caption);
  bar->addWidget(button);
  return button;
}

// Fixed pixel height of the filter editor.
constexpr int kFilterHeight = 70;
} // namespace

// The grids are built before the controllers that hold references to them, and detailStep_ after
// dataDetail_. buildTopBar and buildDetailPanel must run before bindLabels, which hands their
// combos, labels and views to the binders.
TDataPage::TDataPage(QWidget* parent)
    : QWidget(parent),
      masterGrid_(std::make_unique<TStringGrid>()),
      detailGrid_(std::make_unique<TStringGrid>()),
      dataMaster_(std::make_unique<TData>(*masterGrid_)),
      dataDetail_(std::make_unique<TData>(*detailGrid_)),
      detailStep_(std::make_unique<TDetailStep>(*dataDetail_)) {
  Named(this, "tsData");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  dataPanel_ = Named(new QWidget(this), "DataPanel");
  outer->addWidget(dataPanel_);
  auto* layout = new QVBoxLayout(dataPanel_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  auto* top = Named(new QWidget(dataPanel_), "PanelDataTop");
  buildTopBar(top);
  layout->addWidget(top);

  splitter_ = Named(new QSplitter(Qt::Vertical, dataPanel_), "SplitterDetail");
  auto* masterPanel = Named(new QWidget(splitter_), "PanelMaster");
  auto* masterLayout = new QVBoxLayout(masterPanel);
  masterLayout->setContentsMargins(0, 0, 0, 0);
  toolBarMaster_ = buildDataToolBar(QStringLiteral("ToolBarMaster"), *dataMaster_, true);
  masterLayout->addWidget(toolBarMaster_);
  masterView_ = new TStringGridView(masterGrid_.get(), masterPanel);
  masterView_->SetName(QStringLiteral("DataGrid"), QStringLiteral("Data"));
  masterLayout->addWidget(masterView_);
  splitter_->addWidget(masterPanel);

  panel9_ = Named(new QWidget(splitter_), "Panel9");
  buildDetailPanel(panel9_);
  splitter_->addWidget(panel9_);
  splitter_->setCollapsible(0, false);
  splitter_->setCollapsible(1, false);
  // Watched for Resize, so a pending detail height is applied once the splitter has a size.
  splitter_->installEventFilter(this);
  layout->addWidget(splitter_, 1);

  bindLabels();
  masterView_->installEventFilter(this);
  // The probe's condition needs more than the header row, with row 1's first cell holding
  // something other than TData::fakeRow.
  TFirstRowsProbe::Watch(masterView_->viewport(), [this] {
    return masterGrid_->RowCount() > 1 && masterGrid_->Cell(0, 1) != TData::fakeRow;
  });
  detailView_->installEventFilter(this);
  edtSearchData_->installEventFilter(this);

  // A click that also moves the current cell reaches DataGridClick through both this and the next
  // connection. A finished load reaches it as well.
  connect(masterView_, &TStringGridView::cellClicked, this, [this](int, int) { DataGridClick(); });
  connect(masterGrid_.get(), &TStringGrid::currentChanged, this, [this](int, int) { DataGridClick(); });
  connect(dataMaster_.get(), &TData::loaded, this, [this] { DataGridClick(); });
  connect(detailView_, &TStringGridView::cellClicked, this, [this](int, int) { emit dataGridClicked(*dataDetail_); });
  // Run once so the detail side starts in step with the relation box.
  cbbFksSelect();
}

TDataPage::~TDataPage() {
  // The views read the grids until they go; the controllers go before their grids.
  delete dataPanel_;
  dataPanel_ = nullptr;
  detailStep_.reset();
  dataDetail_.reset();
  dataMaster_.reset();
}

void TDataPage::buildTopBar(QWidget* panel) {
  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  // The editor must exist before buildFilterMenu, which attaches the export action to it.
  sqlData_ = new TsqlMemo2(panel);
  Named(sqlData_, "SqlData", QStringLiteral("Data filter (WHERE clause)"));
  sqlData_->setFixedHeight(kFilterHeight);
  sqlData_->setWrapMode(QsciScintilla::WrapWord);
  rows->addWidget(sqlData_);
  buildFilterMenu();

  auto* bar = new QHBoxLayout();
  edtSearchData_ = Named(new QLineEdit(panel), "edtSearchData", QStringLiteral("Search data"));
  edtSearchData_->setPlaceholderText(QStringLiteral("type text to search..."));
  // Both options stay hidden; "contains" starts checked and "numbers" unchecked. Their clicks are
  // still wired to the search.
  chkContains_ = Named(new QCheckBox(QStringLiteral("%az%"), panel), "chkSearchContains");
  chkContains_->setChecked(true);
  chkContains_->setVisible(false);
  chkNumbers_ = Named(new QCheckBox(QStringLiteral("123"), panel), "chkSearchNumbers");
  chkNumbers_->setVisible(false);
  btnExecute_ = Named(new QPushButton(QStringLiteral("execute"), panel), "btnExecute");
  btnClear_ = Named(new QPushButton(QStringLiteral("clear"), panel), "btnClear");
  lblTable_ = Named(new QLabel(panel), "lblTable");
  lblTable2_ = Named(new QLabel(panel), "lblTable2");
  sqlHistory_ = Named(new QComboBox(panel), "SqlHistory", QStringLiteral("Filter history"));
  sqlHistory_->setMinimumContentsLength(20);
  for (QWidget* w : {static_cast<QWidget*>(edtSearchData_), static_cast<QWidget*>(chkContains_), static_cast<QWidget*>(chkNumbers_),
                     static_cast<QWidget*>(btnExecute_), static_cast<QWidget*>(btnClear_), static_cast<QWidget*>(lblTable_),
                     static_cast<QWidget*>(lblTable2_)})
    bar->addWidget(w);
  // The history combo takes the spare width of the row.
  bar->addWidget(sqlHistory_, 1);
  rows->addLayout(bar);
  sqlData_->setExecuteButton(btnExecute_);

  connect(btnExecute_, &QPushButton::clicked, this, [this] { btnExecuteClick(); });
  connect(btnClear_, &QPushButton::clicked, this, [this] { btnClearClick(); });
  // textEdited fires for user edits and not for setText, so the paste handling in eventFilter
  // calls edtSearchDataChange itself.
  connect(edtSearchData_, &QLineEdit::textEdited, this, [this] { edtSearchDataChange(); });
  connect(edtSearchData_, &QLineEdit::returnPressed, this, [this] { btnExecuteClick(); });
  connect(chkContains_, &QCheckBox::clicked, this, [this] { edtSearchDataChange(); });
  connect(chkNumbers_, &QCheckBox::clicked, this, [this] { edtSearchDataChange(); });
  connect(sqlHistory_, &QComboBox::activated, this, [this](int index) { SqlHistorySelect(index); });
}

void TDataPage::buildFilterMenu() {
  pmSqlData_ = Named(new QMenu(this), "pmSqlData");
  QMenu* exportTo = pmSqlData_->addMenu(QStringLiteral("Export query to"));
  exportTo->setObjectName(QStringLiteral("ExportQueryTo"));
  exportFilterAction_ = exportTo->addAction(QStringLiteral("file"));
  exportFilterAction_->setObjectName(QStringLiteral("ExportQueryToFile"));
  exportFilterAction_->setShortcut(QKeySequence(Qt::Key_F6));
  // WidgetWithChildrenShortcut together with adding the action to the editor makes F6 work while
  // the editor has focus.
  exportFilterAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  sqlData_->addAction(exportFilterAction_);
  connect(exportFilterAction_, &QAction::triggered, this, [this] { ExportFilterToFile(); });
  sqlData_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(sqlData_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The editor's own menu is extended with the page menu's actions. A plain menu stands in when
    // the editor gives none. Deleting the menu after exec leaves the actions, which pmSqlData_
    // still owns.
    QMenu* menu = sqlData_->createStandardContextMenu();
    if (menu == nullptr) menu = new QMenu(this);
    menu->addSeparator();
    menu->addActions(pmSqlData_->actions());
    menu->exec(sqlData_->mapToGlobal(pos));
    delete menu;
  });
}

// The name label text and the filter text go to SaveQueryToFile, whose result is returned.
bool TDataPage::ExportFilterToFile() { return SaveQueryToFile(lblTable_->text(), sqlData_->text()); }

// Shared by the master and detail bars. Detail object names get the suffix, so "btnReload" becomes
// "btnReloadDetail". The lambdas keep a reference to data; this holds only because the bars end up
// inside dataPanel_, which the destructor deletes before the controllers.
QToolBar* TDataPage::buildDataToolBar(const QString& name, TData& data, bool master) {
  auto* bar = new QToolBar(this);
  bar->setObjectName(name);
  const QString suffix = master ? QString() : QStringLiteral("Detail");
  auto named = [&](const char* base) { return (QString::fromLatin1(base) + suffix).toLatin1(); };
  // The byte arrays live until the end of the function, so their constData pointers stay valid
  // across the AddButton calls.
  const QByteArray newName = named("btnNewRecord"), copyName = named("btnCopyRecord"), deleteName = named("btnDeleteRecord"),
                   reloadName = named("btnReload"), backName = named("BtnHistoryBck");
  connect(AddButton(bar, newName.constData(), QStringLiteral("New record")), &QToolButton::clicked, this,
          [&data] { RunDataCommand(data, TDataCommand::Insert); });
  connect(AddButton(bar, copyName.constData(), QStringLiteral("Copy actual record")), &QToolButton::clicked, this,
          [&data] { RunDataCommand(data, TDataCommand::InsertAsCopy); });
  connect(AddButton(bar, deleteName.constData(), QStringLiteral("Delete record")), &QToolButton::clicked, this,
          [this, &data] { deleteRecord(data); });
  connect(AddButton(bar, reloadName.constData(), QStringLiteral("Reload")), &QToolButton::clicked, this, [this, &data] {
    try {
      // An ESqlError is caught here and shown through showError, so it does not leave the click
      // slot.
      data.Refresh();
    } catch (const ESqlError& e) {
      showError(e.Message());
    }
  });
  // A tool bar shows and hides its buttons through their actions.
  QToolButton* back = AddButton(bar, backName.constData(), QStringLiteral("history back"));
  QAction* backAction = bar->actions().constLast();
  // Starts from the controller's current state and then follows undoVisibleChanged.
  backAction->setVisible(data.UndoVisible());
  connect(&data, &TData::undoVisibleChanged, backAction, &QAction::setVisible);
  connect(back, &QToolButton::clicked, this, [this, &data] {
    try {
      btnHistoryBackClick(data);
    } catch (const ESqlError& e) {
      showError(e.Message());
    }
  });
  if (master) {
    connect(AddButton(bar, "btnMaximize", QStringLiteral("Maximize")), &QToolButton::clicked, this, [this] { btnMaximizeClick(); });
    connect(AddButton(bar, "btnAnalyze", QStringLiteral("Check for Changes")), &QToolButton::clicked, this, [this] {
      if (checkChanges_) checkChanges_();
    });
    connect(AddButton(bar, "btnAnalyzeNew", QStringLiteral("Check for Changes - New Records")), &QToolButton::clicked, this,
            [this] {
              if (checkNewRecords_) checkNewRecords_();
            });
    // The change checks show once the program has them (SetCheckForChangesHooks).
    const QList<QAction*> actions = bar->actions();
    // These are the last two actions only while the two check buttons are the most recently added
    // ones, so this must run before tbBack is added. Both stay hidden until
    // SetCheckForChangesHooks sets their hooks.
    checkChangesActions_ = {actions[actions.size() - 2], actions[actions.size() - 1]};
    for (QAction* action : checkChangesActions_) action->setVisible(false);
    tbBack_ = AddButton(bar, "tbBack", QStringLiteral("back"));
    tbBackAction_ = bar->actions().constLast();
    // Hidden here; a click only emits backRequested.
    tbBackAction_->setVisible(false);
    connect(tbBack_, &QToolButton::clicked, this, &TDataPage::backRequested);
  } else {
    connect(AddButton(bar, "ToolButton22", QStringLiteral("Join query")), &QToolButton::clicked, this, [this] {
      if (joinQuery_) joinQuery_();
    });
    joinQueryAction_ = bar->actions().constLast();
    // Until then a click does nothing, since joinQuery_ is empty.
    joinQueryAction_->setVisible(false);  // shows once the program has the join query (SetJoinQueryHook)
  }
  return bar;
}

// Relation combo, "Open table" and the detail labels sit in one row above the detail tool bar and
// grid. "Open table" sends the detail table name together with the detail step's statement.
void TDataPage::buildDetailPanel(QWidget* panel) {
  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  auto* comboBar = Named(new QWidget(panel), "PanelRelation");
  auto* bar = new QHBoxLayout(comboBar);
  bar->setContentsMargins(0, 0, 0, 0);
  cbbFks_ = Named(new QComboBox(comboBar), "cbbFks", QStringLiteral("Relation shown in the detail grid"));
  cbbFks_->setMinimumContentsLength(30);
  btnOpenTable_ = Named(new QPushButton(QStringLiteral("Open table"), comboBar), "btnOpenTable");
  lblDetailTable_ = Named(new QLabel(comboBar), "lblDetailTable");
  labRowsDetail_ = Named(new QLabel(comboBar), "lblDetailRows");
  bar->addWidget(cbbFks_, 1);
  bar->addWidget(btnOpenTable_);
  bar->addWidget(lblDetailTable_);
  bar->addWidget(labRowsDetail_);
  rows->addWidget(comboBar);
  toolBarDetail_ = buildDataToolBar(QStringLiteral("ToolBarDetail"), *dataDetail_, false);
  rows->addWidget(toolBarDetail_);
  detailView_ = new TStringGridView(detailGrid_.get(), panel);
  detailView_->SetName(QStringLiteral("DataGridDetail"), QStringLiteral("Detail data"));
  rows->addWidget(detailView_, 1);

  connect(cbbFks_, &QComboBox::activated, this, [this](int) { cbbFksSelect(); });
  connect(btnOpenTable_, &QPushButton::clicked, this,
          [this] { emit openTableRequested(dataDetail_->TableName(), detailStep_->Statement()); });
}

void TDataPage::bindLabels() {
  // Only the master binder gets the relation and history combos. Both binders pass status text on
  // through statusTextChanged.
  auto* master = new TDataGridBinder(*dataMaster_, *masterView_);
  master->SetFkComboBox(cbbFks_);
  master->SetHistoryComboBox(sqlHistory_);
  master->SetRowsLabel(lblTable2_);
  master->SetNameLabel(lblTable_);
  master->SetStatusSink([this](const QString& text) { emit statusTextChanged(text); });
  auto* detail = new TDataGridBinder(*dataDetail_, *detailView_);
  detail->SetRowsLabel(labRowsDetail_);
  detail->SetNameLabel(lblDetailTable_);
  detail->SetStatusSink([this](const QString& text) { emit statusTextChanged(text); });
  // The master grid's visibility follows its controller.
  connect(dataMaster_.get(), &TData::gridVisibleChanged, masterView_, &QWidget::setVisible);
}

// Each button shows only while its own hook is set, so passing an empty function hides it again.
void TDataPage::SetCheckForChangesHooks(const std::function<void()>& changes, const std::function<void()>& newRecords) {
  checkChanges_ = changes;
  checkNewRecords_ = newRecords;
  if (checkChangesActions_.size() == 2) {
    checkChangesActions_[0]->setVisible(static_cast<bool>(changes));
    checkChangesActions_[1]->setVisible(static_cast<bool>(newRecords));
  }
}

void TDataPage::SetJoinQueryHook(const std::function<void()>& hook) {
  joinQuery_ = hook;
  if (joinQueryAction_) joinQueryAction_->setVisible(static_cast<bool>(hook));
}

// Works as a toggle. With a maximize_ hook the panel and table name go to that hook, and
// maximized_ stays true until the next click restores the panel. Otherwise a TdataForm is made
// once and reused, and everything is reset after its window closes.
void TDataPage::btnMaximizeClick() {
  if (maximized_) {
    RestoreDataPanel();
    return;
  }
  maximized_ = true;
  if (maximize_) {
    maximize_(dataPanel_, dataMaster_->TableName());
    return;
  }
  if (dataForm_ == nullptr) {
    dataForm_ = new TdataForm(this);
    dataForm_->fitWidths = [this] { fitWidths(); };
  }
  dataForm_->ShowPanel(dataPanel_, dataMaster_->TableName());  // returns when the window closes
  maximized_ = false;
  fitWidths();
}

// Reparents the panel only if it was moved away, appending it to the page's layout. show is needed
// because setParent leaves a widget hidden.
void TDataPage::RestoreDataPanel() {
  maximized_ = false;
  if (dataForm_ != nullptr) dataForm_->RestorePanel();
  if (dataPanel_->parentWidget() != this) {
    dataPanel_->setParent(this);
    layout()->addWidget(dataPanel_);
    dataPanel_->show();
  }
  fitWidths();
}

void TDataPage::fitWidths() {
  PoleWidthSizes(*masterGrid_);
  PoleWidthSizes(*detailGrid_);
}

// Any selection wider than one cell deletes rows. Top 3 to Bottom 5 gives DeleteRows, and so do
// two columns of one row; a single cell gives DeleteRow.
void TDataPage::deleteRecord(TData& data) {
  const TGridRect selection = data.dataGrid->Selection();
  const bool range = selection.Top != selection.Bottom || selection.Left != selection.Right;
  RunDataCommand(data, range ? TDataCommand::DeleteRows : TDataCommand::DeleteRow);
}

bool TDataPage::eventFilter(QObject* watched, QEvent* event) {
  // The splitter's resize is passed on to the base class afterwards, not consumed.
  if (watched == splitter_ && event->type() == QEvent::Resize && detailHeightPending_) applyDetailHeight();
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    // Ctrl+F in either grid moves the focus to the search box with its text selected; the key is
    // consumed.
    if ((watched == masterView_ || watched == detailView_) && ctrl && key->key() == Qt::Key_F) {
      edtSearchData_->setFocus();
      edtSearchData_->selectAll();
      return true;
    }
    // Takes over the paste: the clipboard text is inserted, the whole box is trimmed and the
    // search runs. Returning true keeps the line edit from pasting a second time.
    if (watched == edtSearchData_ && key->matches(QKeySequence::Paste)) {
      edtSearchData_->insert(Platform().clipboard().text());
      const QString trimmed = edtSearchData_->text().trimmed();
      if (trimmed != edtSearchData_->text()) edtSearchData_->setText(trimmed);
      edtSearchDataChange();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
