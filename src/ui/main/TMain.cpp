// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TMain.h"

#include "catalog/SchemaKeyLoad.h"
#include "catalog/TDb.h"
#include "catalog/connlist/SelectedDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/selection/KeepAlive.h"
#include "data/TOptColor.h"
#include "foundation/Dialogs.h"
#include "foundation/config/ConfStores.h"
#include "foundation/files/Files.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/log/widgets/TLogView.h"
#include "ai/ChatCodeRun.h"
#include "ai/widgets/TAI.h"
#include "platform/Platform.h"
#include "query/widgets/TSelect.h"
#include "query/widgets/TquerySpeedTest.h"
#include "ui/WidgetNames.h"
#include "ui/dialogs/Toptions.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TDependencyEditor.h"
#include "ui/main/TDependencyPanel.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TDashboardPage.h"
#include "ui/main/TStatisticsPage.h"
#include "ui/main/TMainAssistant.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TQueriesAnalyzePage.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TSchemaCommands.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Starting fixed width of the connections tab widget; SetPanelWidth later replaces it with the
// width the panel asks for.
constexpr int kPanelWidth = 265;

// Used only as the fallback when the configuration store has no "Backup dir" entry under
// "Directory".
QString DefaultBackupDir() { return QDir(GetPersonalFolder()).filePath(QStringLiteral("Kestrel")); }
} // namespace

// list_ is created in the initializer list because BuildLayout hands *list_ to the connection
// panel and the analyze page, and the keep-alive condition reads it.
TMain::TMain(QWidget* parent) : QMainWindow(parent), list_(std::make_unique<TConnectionList>()) {
  Named(this, QStringLiteral("Main"));
  // 1. The colours of data cells start from their defaults.
  TOptColor::Init();
  // 2. The configuration store (opened by the start-up) and the language of the boxes.
  SkrJazyk = QStringLiteral("en");
  // The keep-alive is created before BuildLayout, but its condition is only evaluated later, once
  // pcMain_ exists.
  keepAlive_ = new TKeepAlive(this);
  // The condition holds only while the connection in the grid's current row is active (active ==
  // 1) and the page area is not hidden. A missing row gives a null db, which fails the condition.
  keepAlive_->SetCondition([this] {
    const TDb* db = list_->GetDbByRow(list_->Grid().CurrentRow());
    return db && db->active == 1 && PageAreaShown();
  });
  // Must come before the assistant is made and before the dataPage_ connection below, since it
  // creates PanelAiParent_, SplitterAI_ and dataPage_.
  BuildLayout();
  assistant_ = new TMainAssistant(*this, PanelAiParent_, SplitterAI_);
  connect(dataPage_, &TDataPage::dataGridClicked, assistant_, &TMainAssistant::DataGridClicked);
  BuildMenus();
  InstallPageHooks();
  InstallBackupCommands();
  InstallDataProfiler();
  InstallCompare();
  InstallExportCommands();
  InstallTabPath();
  InstallSchemaMenus();
  InstallDependencies();
  InstallAnalysisCommands();
  // Created after the other Install steps. The two AI hooks are set right after Install so the
  // schema commands can reach the window's AI hand-offs.
  schemaCommands_ = std::make_unique<TSchemaCommands>(*this);
  schemaCommands_->Install();
  schemaCommands_->SetCreateTablesByAiHook([this] { CreateTablesByAi(); });
  schemaCommands_->SetAddNewByAiHook([this] { AddNewByAiOfSelectedTable(); });
  // 3. The backup folder.
  panel_->BackupDirEdit()->setText(
      conf().GetString(QStringLiteral("Directory"), QStringLiteral("Backup dir"), DefaultBackupDir()));
  // 4. The connection list; every part of the program asks it for the selected connection.
  panel_->LoadList();
  // Set after the list is loaded, so every reader of the selected connection sees the filled list.
  // The destructor clears it again.
  SetSelectedDbSource(list_.get());
  // 6. The automatic backup's setting.
  chkAutoBackup_->setChecked(conf().GetBool(QStringLiteral("Settings"), QStringLiteral("autobackuponstart"), false));
  // 10. The "Tables" page is the current one.
  pcMain_->setCurrentWidget(tablesPage_);
  // 11. Files may be dropped on the window.
  setAcceptDrops(true);
  SetTitle(false);
  resize(1280, 800);
}

// The order matters: first what holds callbacks into this window, then the widget tree, and only
// then the members.
TMain::~TMain() {
  delete assistant_;  // the assistant takes its panel back before the window's parts go
  assistant_ = nullptr;
  // Cleared only if the global source still points at this window's list, so a source installed by
  // someone else is left alone.
  if (SelectedDbSource() == list_.get()) SetSelectedDbSource(nullptr);
  // The chat run hooks capture this, so they are reset to empty before the window goes.
  ChatRunHooks() = TChatRunHooks();
  // Stopped before the widgets go, because its condition reads list_'s grid and pcMain_.
  keepAlive_->Stop();
  // The query tabs leave their pages first; the views and the panel go before the list
  // they show.
  delete queryTabs_;
  // Deletes Splitter2_ and everything under it now. Without this, the panel and views would be
  // destroyed by the QMainWindow base destructor after the unique_ptr list_ they show was already
  // gone.
  delete takeCentralWidget();
}

// First builds the widget tree (left panel, middle page area with the assistant splitter, bottom
// log), then the status bar and key loader, then wires the panel, table-page, data-page and
// function-page signals to the window's handlers.
void TMain::BuildLayout() {
  // Left: the connection list and the settings page.
  PageControl1_ = Named(new QTabWidget(this), QStringLiteral("PageControl1"), QStringLiteral("Connections"));
  // The panel shows the window's own connection list; it is not copied.
  panel_ = new TConnectionPanel(*list_, PageControl1_);
  PageControl1_->addTab(panel_, QStringLiteral("Databases"));
  auto* tsSettings = Named(new QWidget(PageControl1_), QStringLiteral("tsSettings"));
  chkAutoBackup_ = Named(new QCheckBox(QStringLiteral("After start program: run auto backup"), tsSettings),
                         QStringLiteral("chkAutoBackup"));
  auto* settingsLayout = new QVBoxLayout(tsSettings);
  settingsLayout->addWidget(chkAutoBackup_);
  settingsLayout->addStretch();
  PageControl1_->addTab(tsSettings, QStringLiteral("Settings"));
  PageControl1_->setTabVisible(1, false);  // never shown; the setting works from the store
  PageControl1_->setFixedWidth(kPanelWidth);
  // This also fires when the constructor sets the stored value, writing the same value back to the
  // store.
  connect(chkAutoBackup_, &QCheckBox::toggled, this, [](bool on) {
    conf().SetBool(QStringLiteral("Settings"), QStringLiteral("autobackuponstart"), on);
  });

  // Middle: the page area; right: the assistant's place.
  PanelMain_ = Named(new QWidget(this), QStringLiteral("PanelMain"));
  pcMain_ = Named(new QTabWidget(PanelMain_), QStringLiteral("pcMain"), QStringLiteral("Database pages"));
  tablesPage_ = new TTablesPage(pcMain_);
  pcMain_->addTab(tablesPage_, QStringLiteral("Tables"));
  functionsPage_ = new TFunctionsPage(pcMain_);
  pcMain_->addTab(functionsPage_, QStringLiteral("Functions"));
  // Called with no connection, so the "Functions" tab starts in the state it has when no
  // connection is selected.
  ShowFunctionsPage(nullptr);
  dashboardPage_ = new TDashboardPage(pcMain_);
  pcMain_->addTab(dashboardPage_, QStringLiteral("Dashboard"));
  // Stays hidden until DashboardLoadData finds dashboards for a connection.
  pcMain_->setTabVisible(pcMain_->indexOf(dashboardPage_), false);
  analyzePage_ = new TQueriesAnalyzePage(*list_, pcMain_);
  pcMain_->addTab(analyzePage_, QStringLiteral("Queries analyze"));
  ShowAnalyzePage(nullptr);
  dashboardPage_->SetDbHook([this] { return GetSelectedDb(); });
  // True only when the dashboard is the current page and its tab is visible, so a hidden but
  // current page does not count.
  dashboardPage_->SetCurrentHook([this] {
    return pcMain_->currentWidget() == dashboardPage_ && pcMain_->isTabVisible(pcMain_->indexOf(dashboardPage_));
  });
  // The "Editor" page of the dependency search: its tab shows only while it is current.
  tsEditor_ = new TDependencyEditor(pcMain_);
  pcMain_->addTab(tsEditor_, QStringLiteral("Editor"));
  pcMain_->setTabVisible(pcMain_->indexOf(tsEditor_), false);
  // The page area starts hidden; PageAreaShown() reads this state, and the keep-alive depends on
  // it.
  pcMain_->hide();
  // The data page is parented on the table pages' data tab and then installed as that tab's
  // content.
  dataPage_ = new TDataPage(tablesPage_->Pages()->DataPage());
  tablesPage_->Pages()->SetDataContent(dataPage_);
  // Query tabs offer "RUN n x" once the speed test window is there.
  speedTest_ = new TquerySpeedTest(this);
  queryTabs_ = new TQueryTabs(pcMain_, this);
  // Page area on the left and the assistant's host on the right. The stretch factors give any
  // extra width to pcMain_, while the assistant panel keeps its size.
  SplitterAI_ = Named(new QSplitter(Qt::Horizontal, PanelMain_), QStringLiteral("SplitterAI"));
  PanelAiParent_ = Named(new QWidget(SplitterAI_), QStringLiteral("PanelAiParent"));
  // Hidden until the assistant is shown.
  PanelAiParent_->hide();
  SplitterAI_->addWidget(pcMain_);
  SplitterAI_->addWidget(PanelAiParent_);
  SplitterAI_->setStretchFactor(0, 1);
  SplitterAI_->setStretchFactor(1, 0);
  auto* middle = new QHBoxLayout(PanelMain_);
  middle->setContentsMargins(0, 0, 0, 0);
  middle->addWidget(SplitterAI_, 1);

  auto* top = Named(new QWidget(this), QStringLiteral("pnlTop"));
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addWidget(PageControl1_);
  // Hidden; the dependency search shows it in place of the lists.
  pnlTree_ = new TDependencyPanel(top);
  pnlTree_->hide();
  topLayout->addWidget(pnlTree_);
  topLayout->addWidget(PanelMain_, 1);

  // Below: the activity log; the bottom panel starts closed and opens with the first entry.
  auto* Panel30 = Named(new QWidget(this), QStringLiteral("Panel30"));
  auto* bottomLayout = new QVBoxLayout(Panel30);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  LogPanel_ = Named(new QWidget(Panel30), QStringLiteral("LogPanel"));
  bottomLayout->addWidget(LogPanel_);
  logView_ = new TLogView(Log(), LogPanel_);
  logView_->SetName(QStringLiteral("LogGrid"), QStringLiteral("Activity log"));
  logView_->AppendToForm(LogPanel_, logView_->CreateCopyMenu(this));
  connect(logView_, &TStringGridView::cellDoubleClicked, this, [this](int, int row) { OpenLogLine(row); });
  // Top area over the log. Only the top stretches, so the log keeps the height OpenLogPanel gives
  // it.
  Splitter2_ = Named(new QSplitter(Qt::Vertical, this), QStringLiteral("Splitter2"));
  Splitter2_->addWidget(top);
  Splitter2_->addWidget(Panel30);
  Splitter2_->setStretchFactor(0, 1);
  Splitter2_->setStretchFactor(1, 0);
  // Matches the log's current visibility at once, then follows each later change.
  OpenLogPanel(Log().Visible());
  connect(&Log(), &TLog::visibilityChanged, this, &TMain::OpenLogPanel);
  setCentralWidget(Splitter2_);
  status_ = new TMainStatusBar(this);
  setStatusBar(status_);
  keyLoad_ = std::make_unique<TSchemaKeyLoad>();
  // The loader reads keys, columns and indexes.
  keyLoad_->SetParts(TSchemaKeyLoad::Keys | TSchemaKeyLoad::Columns | TSchemaKeyLoad::Indexes);
  // The hooks report progress to the status bar, hide that progress, and let the tables page take
  // the key marks.
  keyLoad_->SetHooks({[this](int done, int total) { status_->ShowKeyProgress(done, total); },
                      [this] { status_->HideKeyProgress(); }, [this] { tablesPage_->TakeKeyMarks(); }});
  connect(status_, &TMainStatusBar::keyLoadCancelClicked, this, &TMain::CancelKeyLoad);

  connect(panel_, &TConnectionPanel::databaseSelected, this, [this](TDb*) { DatabasesGridClick(); });
  connect(panel_, &TConnectionPanel::connectionEdited, this, [this](TDb* db) {
    // Tables are reloaded only when the edited connection is active and is the selected one.
    if (db && db->active == 1 && db == GetSelectedDb()) RefreshTables(true);
  });
  connect(panel_, &TConnectionPanel::connectionDeleted, this, [this](const QString&) { DatabasesGridClick(); });
  connect(panel_, &TConnectionPanel::panelWidthRequested, this, &TMain::SetPanelWidth);
  connect(PageControl1_, &QTabWidget::tabBarClicked, this, [this](int) {
    // In the collapsed layout (tabs on the West side), clicking a tab widens the databases grid.
    if (PageControl1_->tabPosition() == QTabWidget::West) panel_->DatabasesGridIncrease();
  });
  connect(panel_, &TConnectionPanel::searchAccepted, this, [this] { tablesPage_->SearchBox()->setFocus(); });
  connect(tablesPage_, &TTablesPage::tableRowChanged, this, [this](int) { TablesGridClick(); });
  connect(tablesPage_->SearchBox(), &QLineEdit::textChanged, this, [this] { edtSearchTableChange(); });
  connect(tablesPage_, &TTablesPage::filterChanged, this, &TMain::edtSearchTableChange);
  connect(tablesPage_, &TTablesPage::favouritesHeaderClicked, this, &TMain::TablesFavouritesHeaderClick);
  connect(tablesPage_, &TTablesPage::favouriteClicked, this, &TMain::TablesFavouriteClick);
  connect(tablesPage_->Pages(), &QTabWidget::currentChanged, this, [this](int) { TablePageChanged(); });
  connect(tablesPage_->Pages(), &TTablePages::saveViewRequested, this, &TMain::SaveViewClick);
  connect(tablesPage_->Pages(), &TTablePages::reloadViewRequested, this, &TMain::TablesGridClick);
  connect(tablesPage_->Pages(), &TTablePages::editViewAsQueryRequested, this, &TMain::ShowCreateScript);
  ConnectFkDiagram();
  connect(dataPage_, &TDataPage::backRequested, this, &TMain::GoBack);
  connect(dataPage_, &TDataPage::openTableRequested, this,
          [this](const QString& table, const QString& statement) { SelectTable(table, statement); });
  connect(dataPage_, &TDataPage::statusTextChanged, this, [this](const QString& text) { status_->SetPanel(2, text); });
  connect(pcMain_, &QTabWidget::currentChanged, this, [this](int) { MainPageChanged(); });
  connect(functionsPage_, &TFunctionsPage::functionSelected, this, &TMain::FunctionsGridClick);
  connect(functionsPage_, &TFunctionsPage::saveRequested, this, &TMain::SaveFunctionClick);
  connect(functionsPage_, &TFunctionsPage::pasteRequested, this, &TMain::PasteFunctionCalls);
  connect(functionsPage_, &TFunctionsPage::searched, this, [this](int found) {
    // The count is stored before the status update, which reads srchFncFound.
    srchFncFound = found;
    StatusBarFunctionsUpdate();
  });
}

void TMain::BuildMenus() {
  QMenu* main = menuBar()->addMenu(QStringLiteral("Main"));
  main->setObjectName(QStringLiteral("MainMenu"));
  main->addAction(QStringLiteral("New database"), panel_, &TConnectionPanel::NewConnection)
      ->setObjectName(QStringLiteral("actNewDatabase"));
  // Reloads the table list without reloading the window, then runs the database selection again.
  QAction* refresh = main->addAction(QStringLiteral("Refresh tables"), this, [this] {
    RefreshTables(false);
    DatabasesGridClick();
  });
  refresh->setObjectName(QStringLiteral("actRefreshTables"));
  refresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
  // An empty string opens a blank query tab.
  actNewQuery_ = main->addAction(QStringLiteral("New query"), this, [this] { queryTabs_->CreateAndUseQuery(QString()); });
  actNewQuery_->setObjectName(QStringLiteral("actNewQuery"));
  actNewQuery_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  actNewQuery_->setVisible(false);  // only while an active database is selected
  // Made once here and reused for every F12.
  options_ = new Toptions(this);
  connect(options_, &Toptions::aiSettingsSaved, this, [this] {
    // Assistant() may be null, in which case the saved settings are not passed on.
    if (TAI* ai = Assistant()) ai->SettingsChanged();
  });
  actOptions_ = main->addAction(QStringLiteral("Options"), options_, &Toptions::Execute);
  actOptions_->setObjectName(QStringLiteral("actOptions"));
  actOptions_->setShortcut(QKeySequence(Qt::Key_F12));
  // The search items go into the "Main" menu, after "Options" and before "About".
  InstallSearch(main);
  main->addAction(QStringLiteral("About"), this, &TMain::ShowAbout)->setObjectName(QStringLiteral("actAbout"));
}

void TMain::InstallPageHooks() {
  // Each time a database opens, the query histories are loaded, then the dashboards for that
  // database.
  hooks_.databaseOpened = [this](TDb& db) {
    queryTabs_->LoadQueryHistories();
    DashboardLoadData(db);
  };
  tablesPage_->Pages()->StatisticsPage()->SetDbHook([this] { return GetSelectedDb(); });
  hooks_.tableSelected = [this](TDb& db, TTable& table) {
    dataPage_->SetTable(&db, &table);
    // Returns whether the data grid shows after the table is set on the data page.
    return dataPage_->dataMaster().GridVisible();
  };
  hooks_.applyDataFilter = [this](const QString& filter) { dataPage_->SetFilterAndExecute(filter); };
  hooks_.applyOutsideFilter = [this](const QString& condition) { dataPage_->SetOutsideFilterAndExecute(condition); };
  hooks_.openQueryText = [this](const QString& text) { queryTabs_->CreateAndUseQuery(text); };
  // Made once; ShowSelectBuilder fills it in again on every use.
  select_ = new TSelect(this);
  SetSchemaCommandHook(TSchemaItem::SelectJoinedScript, [this] { ShowSelectBuilder(); });
  // "Run" of the assistant's code: its table's data through the code's condition, else a new query tab.
  ChatRunHooks().selectTable = [this](const QString& table, const QString& condition) {
    SelectTableWithOutsideFilter(table, condition);
  };
  // Goes through hooks_.openQueryText, so the assistant's code and the other callers both end in a
  // new query tab.
  ChatRunHooks().openQuery = [this](const QString& code) { hooks_.openQueryText(code); };
}

void TMain::ShowSelectBuilder() {
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  // Nothing opens without a selected database and table, or when connecting fails.
  if (db == nullptr || table == nullptr || !db->dbConnect()) return;
  select_->Db = db;
  select_->Table = table;
  // Hands over the hook that opens the builder's result as a query tab.
  select_->openQueryText = hooks_.openQueryText;
  select_->AddTables();
  Platform().dialogs().execModal(select_);
}

void TMain::SetPanelWidth(int width, bool tabsOnLeft) {
  PageControl1_->setTabPosition(tabsOnLeft ? QTabWidget::West : QTabWidget::North);
  // Never narrower than the collapsed width: a request of 0 gives kCollapsedWidth.
  PageControl1_->setFixedWidth(std::max(width, TConnectionPanel::kCollapsedWidth));
}

// Uses isHidden rather than isVisible, so the result is true after pcMain_ is shown even before
// the window itself is on screen.
bool TMain::PageAreaShown() const { return !pcMain_->isHidden(); }

void TMain::OpenLogPanel(bool open) {
  // Index 0 is the top area and index 1 the log panel; value() gives 0 for a missing entry.
  const QList<int> sizes = Splitter2_->sizes();
  if (open && sizes.value(1) > 0) return;  // the user's height stays
  // Before the first layout both sizes can be 0; then the splitter's or the window's height is
  // used instead.
  int total = sizes.value(0) + sizes.value(1);
  if (total <= 0) total = std::max(Splitter2_->height(), height());
  const int bottom = open ? TLog::kOpenPanelHeight : 0;
  // Example: sizes {600, 0} with open gives {600 - kOpenPanelHeight, kOpenPanelHeight}; closing
  // gives {600, 0}. The top area never goes below 1 pixel.
  Splitter2_->setSizes({std::max(total - bottom, 1), bottom});
}
