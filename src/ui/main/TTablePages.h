// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages of the selected table (`pcTable`): "Definition" with the columns grid,
// "Foreign keys" with the outgoing and incoming keys (as grids and as a diagram), "Indexes",
// "Triggers", "Statistics", "Backups" and "Data".
// Filling them from the catalog is the table selection's job; the "Data" page holds
// whatever widget the window puts there.
#include "data/DataCellStyle.h"

#include <QList>
#include <QTabWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TDb;
class TFkDiagramPage;
class TsqlMemo2;
class TStringGrid;
class TStatisticsPage;
class TStringGridView;
class TTable;

class TTablePages : public QTabWidget {
  Q_OBJECT
public:
  explicit TTablePages(QWidget* parent = nullptr);

  // Fills the catalog pages for the table; page visibility follows its kind (indexes for
  // tables only).
  void Fill(TDb& db, const TTable& table);

  // The "Backups" page: shown for tables, and for views on MySQL, listing the table's
  // backups in the backup folder.
  void FillBackups(TDb& db, const TTable& table, const QString& backupDir);

  // The "Data" page: holds `content` (owned by the page from then on).
  void SetDataContent(QWidget* content);
  QWidget* DataPage() const { return tsData_; }
  void SetDataVisible(bool visible);
  bool PageVisible(QWidget* page) const;

  // The "Definition" page: the name and comment (the comment and its label only where
  // `showComment`), the creation script in the editor; for a view (`view`) the editor is
  // editable and "Save", "Reload" and "Edit as query" show. No table: all empty.
  void ShowDefinition(const TTable* table, const QString& script, bool view, bool showComment);
  QString DefinitionText() const;
  // Searches the definition editor for its search text (next, or previous when
  // `backwards`); nothing without a search text.
  void FindInDefinition(bool backwards);
  TsqlMemo2* DefinitionEditor() const { return SqlCreateQuery_; }
  QPushButton* SaveViewButton() const { return btnSaveView_; }
  QPushButton* ReloadViewButton() const { return btnReloadView_; }
  QPushButton* EditViewAsQueryButton() const { return btnEditViewAsQuery_; }
  QLabel* NameLabel() const { return attrName_; }
  QLabel* CommentLabel() const { return attrComment_; }

  // The column search bar above the columns grid (hidden until a letter is typed in the
  // grid) and the index filter bar `Edit2` (Ctrl+F in the indexes grid).
  QLineEdit* ColumnSearchBox() const { return edtSearchColumn_; }
  QLineEdit* IndexFilterBox() const { return Edit2_; }
  TStringGridView* ColumnsGridView() const { return columnsGrid_; }
  TStringGridView* IndexesGridView() const { return indexesGrid_; }
  TStringGridView* FkFromGridView() const { return fkFromGrid_; }
  TStringGridView* FkToGridView() const { return fkToGrid_; }
  TStringGridView* TriggersGridView() const { return triggersGrid_; }
  // Clicks on the name and the comment, and a double click on a column (with its name): each
  // runs its hook, nothing while it has none.
  void SetNameClickHook(const std::function<void()>& hook);
  void SetCommentClickHook(const std::function<void()>& hook);
  void SetColumnDoubleClickHook(const std::function<void(const QString& column)>& hook);
  // "Add new" and "Add new by AI" under the outgoing keys: hidden until their hook is set.
  void SetAddFkHook(const std::function<void()>& hook);
  void SetAddFkByAiHook(const std::function<void()>& hook);
  QPushButton* AddFkButton() const { return btnAddFk_; }
  QPushButton* AddFkByAiButton() const { return btnAddFkByAi_; }
  // The pictures of the columns grid's marker cells, per data row (x from the cell's left).
  const QList<QList<THeaderIconPlace>>& ColumnIcons() const { return columnIcons_; }
  TStringGrid& ColumnsGrid() const;
  TStringGrid& FkFromGrid() const;
  TStringGrid& FkToGrid() const;
  TStringGrid& IndexesGrid() const;
  TStringGrid& TriggersGrid() const;
  TStringGrid& BackupsGrid() const;
  TStringGridView* BackupsGridView() const { return backupsGrid_; }
  QWidget* DefinitionPage() const { return tsDefinition_; }
  QWidget* ForeignKeysPage() const { return tsForeignKeys_; }
  QWidget* IndexesPage() const { return tsIndexes_; }
  QWidget* TriggersPage() const { return tsTriggers_; }
  QWidget* BackupsPage() const { return tsBackups_; }
  TStatisticsPage* StatisticsPage() const { return tsStatistics_; }
  // The "Diagram" sub-page of "Foreign keys".
  TFkDiagramPage* FkDiagram() const { return fkDiagram_; }

signals:
  // "Save", "Reload" and "Edit as query" under the definition of a view.
  void saveViewRequested();
  void reloadViewRequested();
  void editViewAsQueryRequested();

private:
  void BuildDefinitionPage();
  void BuildColumnSearch();
  void BuildIndexFilter();
  // Hides the index filter bar, empties it and gives the focus back to the grid.
  void CloseIndexFilter();
  TStringGridView* AddGrid(QWidget* page, const QString& name, const QString& spoken, const QStringList& header);
  void SetPageCaption(QWidget* page, const QString& caption);

  QWidget* tsDefinition_;
  QWidget* tsForeignKeys_;
  QWidget* tsIndexes_;
  QWidget* tsTriggers_;
  TStatisticsPage* tsStatistics_;
  QWidget* tsBackups_;
  QWidget* tsData_;
  TStringGridView* columnsGrid_;
  TStringGridView* fkFromGrid_;
  TStringGridView* fkToGrid_;
  TStringGridView* indexesGrid_;
  TStringGridView* triggersGrid_;
  QLineEdit* edtSearchColumn_ = nullptr;
  QLineEdit* Edit2_ = nullptr;
  std::function<void(const QString&)> columnDoubleClick_;
  QList<QList<THeaderIconPlace>> columnIcons_;  // the columns grid's pictures, per data row
  QLabel* attrName_ = nullptr;
  QLabel* labComment_ = nullptr;
  QLabel* attrComment_ = nullptr;
  TsqlMemo2* SqlCreateQuery_ = nullptr;
  QPushButton* btnSaveView_ = nullptr;
  QPushButton* btnReloadView_ = nullptr;
  QPushButton* btnEditViewAsQuery_ = nullptr;
  QPushButton* btnAddFk_ = nullptr;
  QPushButton* btnAddFkByAi_ = nullptr;
  TStringGridView* backupsGrid_;
  TFkDiagramPage* fkDiagram_;
};
