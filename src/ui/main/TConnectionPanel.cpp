// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TConnectionPanel.h"

#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/ConnectionGridRow.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "ui/WidgetNames.h"
#include "ui/dialogs/TeditDb.h"
#include "ui/dialogs/Tnewdb.h"
#include "ui/main/DatabasesGridDrawing.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// These page indices follow the order of the addTab calls in the constructor.
constexpr int kGridPage = 0;
constexpr int kHostsPage = 1;
constexpr int kDriversPage = 2;

// Adds a tab page with a margin-free vertical layout; later code adds widgets through
// page->layout().
QWidget* Page(QTabWidget* tabs, const QString& name, const QString& caption) {
  auto* page = Named(new QWidget(tabs), name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs->addTab(page, caption);
  return page;
}

bool IsCtrlKey(const QKeyEvent* event, int key) {
  // Ctrl must be held, but other modifiers are not excluded, so Ctrl+Shift+Delete also matches.
  return event->key() == key && (event->modifiers() & Qt::ControlModifier);
}
} // namespace

TConnectionPanel::TConnectionPanel(TConnectionList& list, QWidget* parent) : QWidget(parent), list_(list) {
  Named(this, QStringLiteral("pnlDatabases"));

  edtSearchDatabases_ = Named(new QLineEdit(this), QStringLiteral("edtSearchDatabases"), QStringLiteral("Search databases"));
  edtSearchDatabases_->setClearButtonEnabled(true);  // shown only while the box has text
  // The filter lets a pasted connection string be taken from the search box (see eventFilter).
  edtSearchDatabases_->installEventFilter(this);
  ToolBar1_ = Named(new QToolBar(this), QStringLiteral("ToolBar1"));
  ToolButton1_ = Named(new QToolButton(ToolBar1_), QStringLiteral("ToolButton1"));
  ToolButton1_->setText(QStringLiteral("Expand"));
  ToolButton1_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  DbPanelPin_ = Named(new QToolButton(ToolBar1_), QStringLiteral("DbPanelPin"));
  DbPanelPin_->setText(QStringLiteral("Pin"));
  DbPanelPin_->setCheckable(true);
  DbPanelPin_->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
  ToolBar1_->addWidget(ToolButton1_);
  ToolBar1_->addWidget(DbPanelPin_);
  // The toolbar with Expand and Pin shows only while the grid is reduced.
  ToolBar1_->hide();
  auto* top = new QHBoxLayout;
  top->addWidget(edtSearchDatabases_, 1);
  top->addWidget(ToolBar1_);

  pgcDatabase_ = Named(new QTabWidget(this), QStringLiteral("pgcDatabase"), QStringLiteral("Connection views"));
  tsDbGrid_ = Page(pgcDatabase_, QStringLiteral("tsDbGrid"), QStringLiteral("Grid"));
  tsDbTree_ = Page(pgcDatabase_, QStringLiteral("tsDbTree"), QStringLiteral("Hosts"));
  tsDbTreeDriver_ = Page(pgcDatabase_, QStringLiteral("tsDbTreeDriver"), QStringLiteral("Drivers"));
  // The view draws the list's own grid, which the list keeps.
  DatabasesGrid_ = new TStringGridView(&list_.Grid(), tsDbGrid_);
  DatabasesGrid_->SetName(QStringLiteral("DatabasesGrid"), QStringLiteral("Databases"));
  DatabasesGrid_->SetRowSelect(false);
  // The draw hook holds the list by reference, so the list must outlive this panel's grid view.
  DatabasesGrid_->SetDrawCellHook(DatabasesGridDrawHook(list_, DatabasesGrid_));
  DatabasesGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The viewport filter turns mouse presses and drags on the switch column into switch changes.
  DatabasesGrid_->viewport()->installEventFilter(this);
  tsDbGrid_->layout()->addWidget(DatabasesGrid_);
  // One tree widget serves both the Hosts and Drivers pages. ReloadTreeviewDatabases moves it onto
  // whichever page is current.
  tvDatabase_ = Named(new QTreeWidget(tsDbTree_), QStringLiteral("tvDatabase"), QStringLiteral("Databases by host"));
  tvDatabase_->setHeaderHidden(true);
  tsDbTree_->layout()->addWidget(tvDatabase_);

  DbNew_ = Named(new QPushButton(QStringLiteral("New"), this), QStringLiteral("DbNew"));
  btnBackup_ = Named(new QPushButton(QStringLiteral("Backup"), this), QStringLiteral("btnBackup"));
  Button7_ = Named(new QPushButton(QStringLiteral("Optimize"), this), QStringLiteral("Button7"));
  edtBackupDir_ = Named(new QLineEdit(this), QStringLiteral("edtBackupDir"), QStringLiteral("Backup folder"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(DbNew_);
  bottom->addWidget(btnBackup_);
  bottom->addWidget(Button7_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(pgcDatabase_, 1);
  layout->addLayout(bottom);
  layout->addWidget(edtBackupDir_);

  TimerSearchDb_ = new QTimer(this);
  TimerSearchDb_->setObjectName(QStringLiteral("TimerSearchDb"));
  TimerSearchDb_->setSingleShot(true);
  // The timer is single-shot; each search runs once per started delay.
  TimerSearchDb_->setInterval(kSearchDelayMs);

  BuildMenu();
  connect(&list_.Grid(), &TStringGrid::currentChanged, this, &TConnectionPanel::OnCurrentChanged);
  connect(DatabasesGrid_, &TStringGridView::headerClicked, this, [this](int col) {
    list_.SortByColumn(col);
    // After sorting, the current row may hold another connection, so the selection is announced
    // again.
    AnnounceSelection();
  });
  connect(DatabasesGrid_, &TStringGridView::cellDoubleClicked, this, [this](int, int row) {
    // Double clicks on the header row are ignored.
    if (row >= 1) EditSelected();
  });
  connect(DatabasesGrid_, &TStringGridView::keyPressed, this, &TConnectionPanel::OnGridKey);
  connect(DatabasesGrid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    pmDatabases_->popup(DatabasesGrid_->viewport()->mapToGlobal(pos));
  });
  connect(pgcDatabase_, &QTabWidget::currentChanged, this, &TConnectionPanel::OnPageChanged);
  connect(tvDatabase_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnTreeItemClicked(item); });
  connect(edtSearchDatabases_, &QLineEdit::textChanged, this, &TConnectionPanel::OnSearchTextChanged);
  connect(edtSearchDatabases_, &QLineEdit::returnPressed, this, &TConnectionPanel::searchAccepted);
  connect(TimerSearchDb_, &QTimer::timeout, this, &TConnectionPanel::SearchDatabases);
  connect(ToolButton1_, &QToolButton::clicked, this, &TConnectionPanel::DatabasesGridIncrease);
  connect(DbPanelPin_, &QToolButton::toggled, this, [this](bool pinned) {
    DbPanelPin_->setIcon(style()->standardIcon(pinned ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
    // Unpinning collapses the grid straight away; pinning changes only the icon.
    if (!pinned) DatabasesGridReduce();
  });
  connect(DbNew_, &QPushButton::clicked, this, &TConnectionPanel::NewConnection);
  connect(btnBackup_, &QPushButton::clicked, this, [this] { RunCommand(TCommand::Backup); });
  connect(Button7_, &QPushButton::clicked, this, [this] { RunCommand(TCommand::Optimize); });
  // Until commands are set, the backup, optimise and menu command controls stay hidden.
  UpdateCommandControls();
}

void TConnectionPanel::BuildMenu() {
  pmDatabases_ = Named(new QMenu(this), QStringLiteral("pmDatabases"));
  QAction* remove = pmDatabases_->addAction(QStringLiteral("Delete record"), this, &TConnectionPanel::DeleteRecord);
  remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // The shortcut is shown in the menu, but the key itself is handled by OnGridKey.
  remove->setShortcutContext(Qt::WidgetShortcut);  // the grid's key handler runs it
  pmDatabases_->addAction(QStringLiteral("Copy record"), this, &TConnectionPanel::CopyRecord);
  const auto addCommand = [this](const QString& caption, TCommand command) {
    return pmDatabases_->addAction(caption, this, [this, command] { RunCommand(command); });
  };
  restoreAction_ = addCommand(QStringLiteral("Restore database"), TCommand::Restore);
  compareAction_ = addCommand(QStringLiteral("Compare"), TCommand::Compare);
  exportConnectionStringAction_ = addCommand(QStringLiteral("Export connection string"), TCommand::ExportConnectionString);
  exportSchemaDiagramAction_ = addCommand(QStringLiteral("Export schema diagram"), TCommand::ExportSchemaDiagram);
  // Each opening of the menu recomputes which commands it shows.
  connect(pmDatabases_, &QMenu::aboutToShow, this, &TConnectionPanel::UpdateCommandControls);
}

void TConnectionPanel::LoadList() {
  // quiet_ makes OnCurrentChanged ignore the current-cell changes made while loading. Clearing
  // selectedId_ lets the next announcement emit even for the same connection.
  quiet_ = true;
  list_.Load();
  quiet_ = false;
  selectedId_.clear();
  UpdateCommandControls();
  pgcDatabase_->setCurrentIndex(kGridPage);
}

void TConnectionPanel::FirstShow() {
  DatabasesGridIncrease();
  // The search box takes the focus only when there are at least two connections to search.
  if (list_.Registry().Count() >= 2) edtSearchDatabases_->setFocus();
}

void TConnectionPanel::SetCommand(TCommand command, const std::function<void()>& run) {
  // Commands are indexed by their enum value. An empty function clears the command and hides its
  // controls.
  commands_[static_cast<size_t>(command)] = run;
  UpdateCommandControls();
}

bool TConnectionPanel::HasCommand(TCommand command) const { return static_cast<bool>(commands_[static_cast<size_t>(command)]); }

void TConnectionPanel::RunCommand(TCommand command) {
  // A copy: the command may set another one while it runs.
  if (const std::function<void()> run = commands_[static_cast<size_t>(command)]) run();
}

void TConnectionPanel::UpdateCommandControls() {
  const bool mySql = list_.HasMySql();
  // Backup applies when the list holds a MySQL or PostgreSQL connection and a backup command is
  // set. Optimise applies to MySQL only.
  const bool dumped = mySql || list_.HasEngine(TEngine::Postgres);
  btnBackup_->setVisible(dumped && HasCommand(TCommand::Backup));
  edtBackupDir_->setVisible(dumped && HasCommand(TCommand::Backup));
  Button7_->setVisible(mySql && HasCommand(TCommand::Optimize));
  // The menu decides again when it opens: the selected connection may have changed.
  const TDb* db = list_.GetSelectedDb();
  // Restore is offered only while the selected connection is SQL Server or PostgreSQL.
  restoreAction_->setVisible(HasCommand(TCommand::Restore) && db && (db->isMsSql() || db->isPostgres()));
  compareAction_->setVisible(HasCommand(TCommand::Compare));
  exportConnectionStringAction_->setVisible(HasCommand(TCommand::ExportConnectionString));
  exportSchemaDiagramAction_->setVisible(HasCommand(TCommand::ExportSchemaDiagram));
}

void TConnectionPanel::AnnounceSelection() {
  TDb* db = list_.GetDbByRow(list_.Grid().CurrentRow());
  const QString id = db ? db->id : QString();
  // Emits only when the current row's connection changes. Choosing the same connection twice emits
  // once, and a row without a connection clears selectedId_ without emitting.
  if (id == selectedId_) return;
  selectedId_ = id;
  if (db) emit databaseSelected(db);
}

void TConnectionPanel::OnCurrentChanged(int col, int row) {
  if (quiet_) return;
  if (!list_.CanSelectCell(col)) {
    // A column that cannot be selected sends the current cell back to the last selectable column,
    // or to the name column, on the same row, without announcing.
    list_.Grid().SetCurrent(list_.CanSelectCell(lastSelectableCol_) ? lastSelectableCol_ : kColName, row);
    return;
  }
  lastSelectableCol_ = col;
  AnnounceSelection();
}

void TConnectionPanel::DatabasesGridIncrease() {
  // The list widens the grid and returns the width. The panel asks its host for that width, with
  // false as the signal's second argument.
  const int width = list_.DatabasesGridIncrease();
  ToolBar1_->hide();
  emit panelWidthRequested(width, false);
}

void TConnectionPanel::DatabasesGridReduce() {
  // Reducing the grid may move its current cell; quiet_ keeps that from announcing.
  quiet_ = true;
  const int visible = list_.DatabasesGridReduce();
  quiet_ = false;
  ToolBar1_->show();
  if (Pinned()) {
    // A pinned panel keeps the visible columns plus 50 px. An unpinned one collapses to
    // kCollapsedWidth, with true as the second argument.
    emit panelWidthRequested(visible + 50, false);
  } else {
    emit panelWidthRequested(kCollapsedWidth, true);
  }
}

bool TConnectionPanel::Pinned() const { return DbPanelPin_->isChecked(); }

void TConnectionPanel::SetPinned(bool pinned) { DbPanelPin_->setChecked(pinned); }

void TConnectionPanel::NewConnection() {
  Tnewdb dialog(list_, this);
  if (Platform().dialogs().execModal(&dialog) != QDialog::Accepted) return;
  UpdateCommandControls();
  ReloadTreeviewDatabases();
  AnnounceSelection();
}

void TConnectionPanel::EditSelected() {
  TDb* db = list_.GetSelectedDb();
  if (!db) return;
  TeditDb editor(this);
  editor.Assign(*db);
  if (Platform().dialogs().execModal(&editor) != QDialog::Accepted) return;
  // When the editor's id differs from the connection's, the changes are dropped.
  if (editor.Fields().id != db->id) return;
  editor.AssignTo(*db);
  list_.ConnectionEdited(*db);
  UpdateCommandControls();
  ReloadTreeviewDatabases();
  emit connectionEdited(db);
}

void TConnectionPanel::EditDependencies() {
  TDb* db = list_.GetSelectedDb();
  if (!db) return;
  TeditDb editor(this);
  editor.Assign(*db);
  editor.ShowDependencyPage();
  const bool accepted = Platform().dialogs().execModal(&editor) == QDialog::Accepted;
  editor.ShowMainPage();
  // Unlike EditSelected, an accepted change here emits no connectionEdited.
  if (!accepted || editor.Fields().id != db->id) return;
  editor.AssignTo(*db);
  list_.ConnectionEdited(*db);
  UpdateCommandControls();
  ReloadTreeviewDatabases();
}

void TConnectionPanel::CopyRecord() {
  if (!list_.CopyRecord()) return;
  ReloadTreeviewDatabases();
  AnnounceSelection();
}

void TConnectionPanel::DeleteRecord() {
  QString id;
  if (!list_.DeleteRecord(&id)) return;
  // Clearing the deleted id lets the announcement below report the connection now current.
  if (selectedId_ == id) selectedId_.clear();
  UpdateCommandControls();
  ReloadTreeviewDatabases();
  emit connectionDeleted(id);
  AnnounceSelection();
}

bool TConnectionPanel::PasteConnectionString(const QString& text) {
  // The text is added as a connection, then the editor opens for the selected connection.
  if (!list_.DbConnStringInsert(text)) return false;
  UpdateCommandControls();
  ReloadTreeviewDatabases();
  AnnounceSelection();
  EditSelected();
  return true;
}

void TConnectionPanel::CopyCurrentCell() {
  // When the list gives no text for the current cell, the clipboard is left unchanged.
  if (const auto text = list_.CurrentCellCopyText()) Platform().clipboard().setText(*text);
}

void TConnectionPanel::OnGridKey(QKeyEvent* event) {
  // The standard copy and paste keys of every platform (Ctrl+Insert too) come here, so
  // the view never copies on its own behind the clipboard seam.
  if (event->matches(QKeySequence::Paste)) {
    PasteConnectionString(Platform().clipboard().text());
  } else if (event->matches(QKeySequence::Copy)) {
    CopyCurrentCell();
  } else if (IsCtrlKey(event, Qt::Key_Delete)) {
    DeleteRecord();
  } else {
    // Other keys are left unaccepted for the grid's other handlers.
    return;
  }
  event->accept();
}

void TConnectionPanel::OnSearchTextChanged(const QString&) {
  // A running timer is not restarted, so the search runs one delay after the first change. Three
  // characters typed within the delay give one search with all three.
  if (!TimerSearchDb_->isActive()) TimerSearchDb_->start();
}

void TConnectionPanel::SearchDatabases() {
  // Stopping the timer covers a direct call made while a delayed search is pending.
  TimerSearchDb_->stop();
  list_.SearchDatabases(edtSearchDatabases_->text());
}

void TConnectionPanel::OnPageChanged(int index) {
  if (index == kHostsPage || index == kDriversPage) ReloadTreeviewDatabases();
}

void TConnectionPanel::ReloadTreeviewDatabases() {
  const int page = pgcDatabase_->currentIndex();
  // On the grid page the tree is left untouched; it is rebuilt when a tree page is shown.
  if (page != kHostsPage && page != kDriversPage) return;
  QWidget* host = page == kHostsPage ? tsDbTree_ : tsDbTreeDriver_;
  // The shared tree is reparented into the current tree page's layout the first time that page is
  // shown.
  if (tvDatabase_->parentWidget() != host) {
    tvDatabase_->setParent(host);
    host->layout()->addWidget(tvDatabase_);
    tvDatabase_->show();
  }
  const TTreeGrouping grouping = page == kHostsPage ? TTreeGrouping::Hosts : TTreeGrouping::Drivers;
  const TDb* selected = list_.GetDbByRow(list_.Grid().CurrentRow());
  // Signals are blocked and painting is paused while the tree is cleared and rebuilt item by item.
  const QSignalBlocker blocker(tvDatabase_);
  tvDatabase_->setUpdatesEnabled(false);
  tvDatabase_->clear();
  for (const TConnectionTreeGroup& group : ConnectionTreeGroups(list_, grouping)) {
    auto* groupItem = new QTreeWidgetItem(tvDatabase_, {group.text});
    for (const TDb* db : group.connections) {
      auto* item = new QTreeWidgetItem(groupItem, {db->name});
      // OnTreeItemClicked reads the id from UserRole. UserRole + 1 holds the connection's active
      // flag.
      item->setData(0, Qt::UserRole, db->id);
      item->setData(0, Qt::UserRole + 1, db->active);
      // The group of the grid's current connection is expanded, and its item becomes current.
      if (db == selected) {
        groupItem->setExpanded(true);
        tvDatabase_->setCurrentItem(item);
      }
    }
  }
  tvDatabase_->setUpdatesEnabled(true);
}

void TConnectionPanel::OnTreeItemClicked(QTreeWidgetItem* item) {
  // Group items carry no id, so their lookup, like any unknown id, gives a row below 1 and is
  // ignored.
  const int row = item ? list_.RowOfId(item->data(0, Qt::UserRole).toString()) : -1;
  if (row < 1) return;
  list_.SelectRow(row);
  AnnounceSelection();
}

bool TConnectionPanel::OnGridMouse(QEvent* event) {
  if (event->type() == QEvent::Leave) {
    // Leaving the viewport ends a switch drag, just as a release does.
    list_.SwitchRelease();
    DatabasesGrid_->viewport()->update();
    return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  int col = -1;
  int row = -1;
  // The mouse position is in viewport coordinates, and CellAt takes the view's coordinates, hence
  // the mapping.
  const QPoint pos = DatabasesGrid_->viewport()->mapTo(DatabasesGrid_, mouse->position().toPoint());
  const bool onCell = DatabasesGrid_->CellAt(pos, col, row);
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    // A left press on a data row's switch starts a drag. Moving with the button held carries it
    // over further rows, and a release anywhere ends it.
    if (mouse->button() == Qt::LeftButton && onCell && col == kColOn && row >= 1) list_.SwitchPress(row);
    break;
  case QEvent::MouseMove:
    if ((mouse->buttons() & Qt::LeftButton) && onCell && col == kColOn && row >= 1) list_.SwitchOver(row);
    break;
  case QEvent::MouseButtonRelease:
    list_.SwitchRelease();
    DatabasesGrid_->viewport()->update();
    break;
  default: break;
  }
  // The filter never consumes mouse events, so the grid still moves its current cell.
  return false;
}

bool TConnectionPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DatabasesGrid_->viewport()) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::Leave: return OnGridMouse(event);
    default: return false;
    }
  }
  if (watched == edtSearchDatabases_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A clipboard text that becomes a connection is taken and the search text cleared. Any other
    // paste goes into the box as usual.
    if (key->matches(QKeySequence::Paste) && PasteConnectionString(Platform().clipboard().text())) {
      edtSearchDatabases_->clear();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
