// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TDependencyPanel.h"

#include "catalog/dependencies/DepSource.h"
#include "catalog/dependencies/DepXml.h"
#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "platform/Platform.h"
#include "ui/WidgetNames.h"
#include "ui/main/StoppableLoopRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Each tree item keeps its node's Id in column 0 under this role. Items are matched to nodes
// through this id, looked up with Find each time.
constexpr int kIdRole = Qt::UserRole + 1;

// An item without the role reads as 0.
quint64 IdOf(const QTreeWidgetItem* item) { return item->data(0, kIdRole).toULongLong(); }
} // namespace

// `syncing_` marks expansions and selection changes made by the code itself. The handlers below
// then neither load nor emit nodeSelected. Selection changes are also ignored while `loading_` is
// set.
TDependencyPanel::TDependencyPanel(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("pnlTree"));
  lblSearchDep_ = Named(new QLabel(this), QStringLiteral("lblSearchDep"));
  QFont big = lblSearchDep_->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.5);
  lblSearchDep_->setFont(big);
  lblSearchDepObj_ = Named(new QLabel(this), QStringLiteral("lblSearchDepObj"));
  btnReload_ = Named(new QPushButton(QStringLiteral("Reload"), this), QStringLiteral("btnReloadDep"));
  btnSaveXml_ = Named(new QPushButton(QStringLiteral("Save to xml"), this), QStringLiteral("btnSaveDepXml"));
  btnClose_ = Named(new QPushButton(QStringLiteral("x"), this), QStringLiteral("btnCloseDep"), QStringLiteral("Close dependencies"));
  // Makes the close button square.
  btnClose_->setFixedWidth(btnClose_->sizeHint().height());
  btnStop_ = Named(new QPushButton(QStringLiteral("Stop"), this), QStringLiteral("btnStopDep"));
  btnStop_->hide();
  chkDeleteEmpty_ = Named(new QCheckBox(QStringLiteral("delete empty node"), this), QStringLiteral("chkDeleteEmptyNode"));
  chkDeleteEmpty_->setChecked(true);
  chkDeleteEmpty_->hide();
  tvSearcgDep_ = Named(new QTreeWidget(this), QStringLiteral("tvSearcgDep"), QStringLiteral("Dependencies"));
  tvSearcgDep_->setHeaderHidden(true);
  tvSearcgDep_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvSearcgDep_->setContextMenuPolicy(Qt::CustomContextMenu);
  tvSearcgDep_->setMouseTracking(true);
  tvSearcgDep_->setStyleSheet(QStringLiteral("QTreeWidget::item { color: black; } QTreeWidget::item:hover { background: #CDE6F7; } "
                                             "QTreeWidget::item:selected { background: palette(button); color: black; }"));
  tvSearcgDep_->installEventFilter(this);
  pmTree_ = Named(new QMenu(this), QStringLiteral("pmSearchDep"));
  pmTree_->addAction(QStringLiteral("Dependencies in files - configuration"), this, &TDependencyPanel::configureRequested)
      ->setObjectName(QStringLiteral("actDependencyConfiguration"));

  auto* buttons = new QHBoxLayout();
  buttons->addWidget(btnReload_);
  buttons->addWidget(btnSaveXml_);
  buttons->addWidget(btnStop_);
  buttons->addStretch();
  buttons->addWidget(btnClose_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblSearchDep_);
  layout->addWidget(lblSearchDepObj_);
  layout->addLayout(buttons);
  layout->addWidget(tvSearcgDep_, 1);
  layout->addWidget(chkDeleteEmpty_);
  setFixedWidth(280);

  connect(btnReload_, &QPushButton::clicked, this, [this] { Reload(); });
  connect(btnSaveXml_, &QPushButton::clicked, this, [this] { SaveXml(); });
  connect(btnClose_, &QPushButton::clicked, this, &TDependencyPanel::closeRequested);
  connect(btnStop_, &QPushButton::clicked, this, [this] { loop_.AskStop(); });
  connect(chkDeleteEmpty_, &QCheckBox::toggled, this, [this](bool on) { tree_.deleteEmpty = on; });
  connect(tvSearcgDep_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (!syncing_) ExpandItem(item);
  });
  connect(tvSearcgDep_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!syncing_ && !loading_ && item) emit nodeSelected();
  });
  connect(tvSearcgDep_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmTree_->popup(tvSearcgDep_->viewport()->mapToGlobal(pos)); });
}

TDependencyPanel::~TDependencyPanel() = default;

void TDependencyPanel::Open(TDepMode mode, const QString& object, bool expandAll) {
  tree_.Open(mode, object);
  lblSearchDep_->setText(object);
  lblSearchDepObj_->setText(DepModeText(mode));
  tvSearcgDep_->clear();
  show();
  Sync();
  if (!expandAll) return;
  // Group ids are copied first, because each ExpandItem can change the root's children. Each group
  // is found again by id, and the loop stops at the first group that is stopped or fails.
  std::vector<quint64> groups;
  groups.reserve(static_cast<std::size_t>(tree_.Root().ChildCount()));
  for (int i = 0; i < tree_.Root().ChildCount(); ++i) groups.push_back(tree_.Root().Child(i)->Id());
  for (const quint64 id : groups)
    if (!ExpandItem(ItemOf(tree_.Root().Find(id)))) return;
  // Expanding under `syncing_` keeps itemExpanded from starting another load.
  syncing_ = true;
  for (int i = 0; i < tvSearcgDep_->topLevelItemCount(); ++i) tvSearcgDep_->topLevelItem(i)->setExpanded(true);
  syncing_ = false;
}

TDepExpansion TDependencyPanel::RunLoading(const std::function<TDepExpansion(IDepSource&)>& load) {
  // A call made while another load runs, or with no source, gives an empty expansion.
  if (loading_ || !sourceHook_) return {};
  const std::unique_ptr<IDepSource> source = sourceHook_();
  if (!source) return {};
  loading_ = true;
  TDepExpansion result;
  try {
    RunStoppableLoop(loop_, btnStop_, [&] { result = load(*source); });
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
  return result;
}

bool TDependencyPanel::ExpandItem(QTreeWidgetItem* item) {
  // A null item gives true, and so does a node that is gone or needs no load.
  if (!item) return true;  // loaded away meanwhile
  TDepNode* node = tree_.Root().Find(IdOf(item));
  if (!node || !TDepTree::NeedsLoad(*node)) return true;
  const quint64 id = node->Id();
  // Only the id is captured. The node is found again inside the load, because the tree can change
  // before the load runs.
  const TDepExpansion result = RunLoading([this, id](IDepSource& source) {
    TDepNode* target = tree_.Root().Find(id);
    return target ? tree_.Expand(*target, source) : TDepExpansion{};
  });
  if (result.changed) Sync();
  if (QTreeWidgetItem* again = ItemOf(tree_.Root().Find(id)); again && result.stopped) {
    const bool wasSyncing = syncing_;
    syncing_ = true;
    // Collapsing under `syncing_` starts no new load.
    again->setExpanded(false);  // not loaded: it can be expanded again
    syncing_ = wasSyncing;
  }
  ReportError(result.error);
  // False when the user stopped the load or it reported an error.
  return !result.stopped && result.error.isEmpty();
}

bool TDependencyPanel::Reload() {
  // In String mode, the object is taken from the label text instead of the tree.
  tree_.Open(tree_.Mode(), tree_.Mode() == TDepMode::String ? lblSearchDep_->text() : tree_.Object());
  tvSearcgDep_->clear();
  const TDepExpansion result = RunLoading([this](IDepSource& source) { return tree_.ExpandAll(source); });
  // Setting the box also sets `tree_.deleteEmpty` through its toggled handler, before DeleteCut
  // runs.
  chkDeleteEmpty_->setChecked(true);
  tree_.DeleteCut();
  Sync();
  tvSearcgDep_->collapseAll();
  // Choosing the first item under `syncing_` emits no nodeSelected.
  syncing_ = true;
  if (tvSearcgDep_->topLevelItemCount() > 0) tvSearcgDep_->setCurrentItem(tvSearcgDep_->topLevelItem(0));
  for (int i = 0; i < tvSearcgDep_->topLevelItemCount(); ++i) tvSearcgDep_->topLevelItem(i)->setExpanded(true);
  syncing_ = false;
  ReportError(result.error);
  return !result.stopped && result.error.isEmpty();
}

bool TDependencyPanel::SaveXml() {
  QString file = Platform().fileDialogs().getSaveFileName(QStringLiteral("Save to xml"),
                                                           SafeFileName(tree_.Object()) + QStringLiteral(".xml"),
                                                           QStringLiteral("Xml file (*.xml)"));
  if (file.isEmpty()) return false;
  // A name without a suffix gets ".xml".
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".xml");
  // A stopped or failed loading leaves the tree part-loaded: nothing is written then.
  if (!Reload()) return false;
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || !CommitWhole(out, DepTreeXml(tree_))) {
    DlgChyba(QStringLiteral("IO error - ") + file);
    return false;
  }
  return true;
}

// Null when nothing is current or the node is no longer in the tree.
TDepNode* TDependencyPanel::SelectedNode() {
  const QTreeWidgetItem* item = tvSearcgDep_->currentItem();
  return item ? tree_.Root().Find(IdOf(item)) : nullptr;
}

QTreeWidgetItem* TDependencyPanel::ItemOf(const TDepNode* node) const {
  if (!node) return nullptr;
  // A linear walk over every item, comparing ids.
  QTreeWidgetItemIterator it(tvSearcgDep_);
  for (; *it; ++it)
    if (IdOf(*it) == node->Id()) return *it;
  return nullptr;
}

void TDependencyPanel::Sync() {
  // The earlier flag is restored, so a call nested in an outer sync leaves it set.
  const bool wasSyncing = syncing_;
  syncing_ = true;
  SyncItem(tvSearcgDep_->invisibleRootItem(), tree_.Root());
  syncing_ = wasSyncing;
}

void TDependencyPanel::SyncItem(QTreeWidgetItem* item, const TDepNode& node) {
  // Items whose node is gone go; the node's children are shown in order, new ones added.
  for (int i = item->childCount() - 1; i >= 0; --i) {
    bool kept = false;
    for (int k = 0; k < node.ChildCount() && !kept; ++k) kept = node.Child(k)->Id() == IdOf(item->child(i));
    if (!kept) delete item->takeChild(i);
  }
  for (int k = 0; k < node.ChildCount(); ++k) {
    const TDepNode& child = *node.Child(k);
    // The item at position k is reused only if it shows the same node. Otherwise a new item is
    // inserted there. Example: items [1,2,3] with children [1,3,4]. Item 2 is deleted, items 1 and
    // 3 are reused, and a new item 4 is added at position 2.
    QTreeWidgetItem* shown = k < item->childCount() && IdOf(item->child(k)) == child.Id() ? item->child(k) : nullptr;
    if (!shown) {
      shown = new QTreeWidgetItem();
      shown->setData(0, kIdRole, QVariant::fromValue(child.Id()));
      item->insertChild(k, shown);
    }
    ShowNode(shown, child);
    SyncItem(shown, child);
  }
}

void TDependencyPanel::ShowNode(QTreeWidgetItem* item, const TDepNode& node) {
  item->setText(0, node.text);
  // Cut nodes are drawn grey.
  item->setForeground(0, node.cut ? QBrush(Qt::gray) : QBrush(Qt::black));
}

void TDependencyPanel::ReportError(const QString& error) {
  // An empty error text opens no box.
  if (!error.isEmpty()) DlgChyba(error);
}

bool TDependencyPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tvSearcgDep_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F3) {
      // The event is consumed, so the tree does not handle F3 itself. Whether Shift was held goes
      // out with the signal.
      emit findAgainRequested(key->modifiers().testFlag(Qt::ShiftModifier));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
