// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The left panel of the main window: the registered connections as the databases grid and,
// grouped by host or by driver, as a tree; the search box, the collapse/expand and pin
// buttons, "New", "Backup", "Optimize" and the backup folder. Selecting a row (or a tree
// node) announces the selected connection; the main window runs its database selection.
// The commands built elsewhere (backup, optimize, restore, compare, the exports) are set by
// the program; a button or menu item shows only while its command is set.
#include "catalog/TDb.h"  // complete, so that signals carrying TDb* have a meta type
#include "catalog/connlist/ConnectionTree.h"

#include <QWidget>
#include <array>
#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TConnectionList;
class TStringGridView;

class TConnectionPanel : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSearchDelayMs = 1000;
  static constexpr int kCollapsedWidth = 22;

  explicit TConnectionPanel(TConnectionList& list, QWidget* parent = nullptr);

  TConnectionList& List() { return list_; }
  TStringGridView* DatabasesGrid() const { return DatabasesGrid_; }
  QTreeWidget* Tree() const { return tvDatabase_; }
  QLineEdit* SearchBox() const { return edtSearchDatabases_; }
  QLineEdit* BackupDirEdit() const { return edtBackupDir_; }
  QTimer* SearchTimer() const { return TimerSearchDb_; }

  // Loads the registered connections and shows the "Grid" page; "Backup", "Optimize" and
  // the backup folder show only when a MySQL connection is registered (and their command
  // is set).
  void LoadList();

  // The main window's first showing: the grid expands and, with two or more connections,
  // the search box takes the focus.
  void FirstShow();

  // --- Collapsing and expanding ---
  void DatabasesGridIncrease();
  void DatabasesGridReduce();
  bool Pinned() const;
  void SetPinned(bool pinned);

  // --- Commands ---
  void NewConnection();          // "New"
  void EditSelected();           // double click
  // The selected connection's dependency settings (the editor on its dependency page): saved
  // like any edit, yet the tables are not reloaded (connectionEdited is not sent).
  void EditDependencies();
  void CopyRecord();             // "Copy record"
  void DeleteRecord();           // "Delete record", Ctrl+Del
  // Ctrl+V: inserts a connection string and opens the editor on it. False when the text
  // has no id.
  bool PasteConnectionString(const QString& text);
  void CopyCurrentCell();        // Ctrl+C
  // The search timer fired: the typed text is looked up.
  void SearchDatabases();
  // Rebuilds the tree of the page shown ("Hosts" or "Drivers").
  void ReloadTreeviewDatabases();

  // --- Commands built elsewhere ---
  // "Backup" (with the backup folder) and "Optimize" show while their command is set and a
  // MySQL connection is registered; the menu's "Restore database" while its command is set
  // and an MS SQL connection is selected; "Compare" and the exports while their command is
  // set. An empty function takes the command away again.
  enum class TCommand { Backup, Optimize, Restore, Compare, ExportConnectionString, ExportSchemaDiagram, Count };
  void SetCommand(TCommand command, const std::function<void()>& run);

signals:
  // The selected connection changed (the database selection sequence runs on it).
  void databaseSelected(TDb* db);
  // An edited connection was saved (an active one gets its tables reloaded).
  void connectionEdited(TDb* db);
  // A connection was deleted; its record no longer exists.
  void connectionDeleted(const QString& id);
  // The left page control should get this width, with its tabs on the left when collapsed.
  void panelWidthRequested(int width, bool tabsOnLeft);
  // Enter in the search box: the focus goes on to the table search.
  void searchAccepted();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenu();
  void OnCurrentChanged(int col, int row);
  void OnPageChanged(int index);
  void OnTreeItemClicked(QTreeWidgetItem* item);
  void OnGridKey(QKeyEvent* event);
  void OnSearchTextChanged(const QString& text);
  bool OnGridMouse(QEvent* event);
  void UpdateCommandControls();
  bool HasCommand(TCommand command) const;
  void RunCommand(TCommand command);
  void AnnounceSelection();

  TConnectionList& list_;
  QLineEdit* edtSearchDatabases_ = nullptr;
  QToolBar* ToolBar1_ = nullptr;
  QToolButton* ToolButton1_ = nullptr;
  QToolButton* DbPanelPin_ = nullptr;
  QTabWidget* pgcDatabase_ = nullptr;
  QWidget* tsDbGrid_ = nullptr;
  QWidget* tsDbTree_ = nullptr;
  QWidget* tsDbTreeDriver_ = nullptr;
  TStringGridView* DatabasesGrid_ = nullptr;
  QTreeWidget* tvDatabase_ = nullptr;
  QPushButton* DbNew_ = nullptr;
  QPushButton* btnBackup_ = nullptr;
  QPushButton* Button7_ = nullptr;
  QLineEdit* edtBackupDir_ = nullptr;
  QMenu* pmDatabases_ = nullptr;
  QAction* restoreAction_ = nullptr;
  QAction* compareAction_ = nullptr;
  QAction* exportConnectionStringAction_ = nullptr;
  QAction* exportSchemaDiagramAction_ = nullptr;
  std::array<std::function<void()>, static_cast<size_t>(TCommand::Count)> commands_;
  QTimer* TimerSearchDb_ = nullptr;
  QString selectedId_;       // the connection last announced
  int lastSelectableCol_ = 1;
  bool quiet_ = false;       // loading or hiding columns: no selection runs
};
