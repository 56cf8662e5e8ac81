// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dependency panel (`pnlTree`): the searched object and mode, "Reload", "Save to xml",
// "x", and the tree `tvSearcgDep`, loaded node by node as the user expands it.
//
// Entry: Open(mode, object, expandAll) — the schema menus, the diagram's button and the
// search commands all start a search through it. Loading runs with "Stop" shown; every
// other input is held back meanwhile, Esc stops as "Stop" does, and the window keeps
// drawing: catalog objects are read one at a time in the panel's object loop (Loop()), whose
// breath lets the window draw between objects, and folders are read on a worker thread.
// A stopped node stays unloaded.
#include "catalog/dependencies/DepTree.h"
#include "foundation/thread/TObjectLoop.h"

#include <QWidget>
#include <functional>
#include <memory>

class IDepSource;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TDependencyPanel : public QWidget {
  Q_OBJECT
public:
  explicit TDependencyPanel(QWidget* parent = nullptr);
  ~TDependencyPanel() override;

  // The answers for the selected connection, made for every loading.
  void SetSourceHook(std::function<std::unique_ptr<IDepSource>()> hook) { sourceHook_ = std::move(hook); }

  // Shows the panel with a new tree for the mode and object; with expandAll every group is
  // loaded and expanded at once.
  void Open(TDepMode mode, const QString& object, bool expandAll);
  // "Reload": the tree built again and loaded whole; empty nodes go, the top-level nodes show
  // expanded. False when it was stopped or a file could not be read.
  bool Reload();
  // "Save to xml": Reload, then the tree into a file the user chooses. False when nothing was written.
  bool SaveXml();
  // Loads the node of the item when it needs it; false when it was stopped.
  bool ExpandItem(QTreeWidgetItem* item);
  // Runs a stoppable loading: "Stop" shows, the busy cursor too, and other input waits.
  TDepExpansion RunLoading(const std::function<TDepExpansion(IDepSource&)>& load);

  TDepTree& Tree() { return tree_; }
  // The stoppable object loop of the catalog reads (shared with the search commands).
  TObjectLoop& Loop() { return loop_; }
  bool Loading() const { return loading_; }
  // The node of the current item, or nullptr.
  TDepNode* SelectedNode();
  // The item that shows a node, or nullptr.
  QTreeWidgetItem* ItemOf(const TDepNode* node) const;
  // The tree view made to show the model again (kept items keep their expanded state).
  void Sync();

  QTreeWidget* TreeView() const { return tvSearcgDep_; }
  QLabel* ObjectLabel() const { return lblSearchDep_; }
  QLabel* ModeLabel() const { return lblSearchDepObj_; }
  QPushButton* ReloadButton() const { return btnReload_; }
  QPushButton* SaveXmlButton() const { return btnSaveXml_; }
  QPushButton* CloseButton() const { return btnClose_; }
  QPushButton* StopButton() const { return btnStop_; }
  QCheckBox* DeleteEmptyBox() const { return chkDeleteEmpty_; }
  QMenu* PopupMenu() const { return pmTree_; }

signals:
  // A node was made current by the user.
  void nodeSelected();
  // "x".
  void closeRequested();
  // "Dependencies in files - configuration".
  void configureRequested();
  // F3 (forward) or Shift+F3 (backwards) in the tree.
  void findAgainRequested(bool backwards);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SyncItem(QTreeWidgetItem* item, const TDepNode& node);
  void ShowNode(QTreeWidgetItem* item, const TDepNode& node);
  void ReportError(const QString& error);

  std::function<std::unique_ptr<IDepSource>()> sourceHook_;
  TDepTree tree_;
  TObjectLoop loop_;
  bool loading_ = false;
  bool syncing_ = false;
  QLabel* lblSearchDep_;
  QLabel* lblSearchDepObj_;
  QPushButton* btnReload_;
  QPushButton* btnSaveXml_;
  QPushButton* btnClose_;
  QPushButton* btnStop_;
  QCheckBox* chkDeleteEmpty_;
  QTreeWidget* tvSearcgDep_;
  QMenu* pmTree_;
};
