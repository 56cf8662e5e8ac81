#pragma once
// The pages of the selected table (`pcTable`): "Definition" with the columns grid,
// "Foreign keys" with the outgoing and incoming keys (as grids and as a diagram), "Indexes",
// "Triggers" and "Data".
// Filling them from the catalog is the table selection's job; the "Data" page holds
// whatever widget the window puts there.
#include <QTabWidget>

class TDb;
class TFkDiagramPage;
class TStringGrid;
class TStringGridView;
class TTable;

class TTablePages : public QTabWidget {
  Q_OBJECT
public:
  explicit TTablePages(QWidget* parent = nullptr);

  // Fills the catalog pages for the table; page visibility follows its kind (indexes for
  // tables only).
  void Fill(TDb& db, const TTable& table);

  // The "Data" page: holds `content` (owned by the page from then on).
  void SetDataContent(QWidget* content);
  QWidget* DataPage() const { return tsData_; }
  void SetDataVisible(bool visible);
  bool PageVisible(QWidget* page) const;

  TStringGrid& ColumnsGrid() const;
  TStringGrid& FkFromGrid() const;
  TStringGrid& FkToGrid() const;
  TStringGrid& IndexesGrid() const;
  TStringGrid& TriggersGrid() const;
  QWidget* DefinitionPage() const { return tsDefinition_; }
  QWidget* ForeignKeysPage() const { return tsForeignKeys_; }
  QWidget* IndexesPage() const { return tsIndexes_; }
  QWidget* TriggersPage() const { return tsTriggers_; }
  // The "Diagram" sub-page of "Foreign keys".
  TFkDiagramPage* FkDiagram() const { return fkDiagram_; }

private:
  TStringGridView* AddGrid(QWidget* page, const QString& name, const QString& spoken, const QStringList& header);
  void SetPageCaption(QWidget* page, const QString& caption);

  QWidget* tsDefinition_;
  QWidget* tsForeignKeys_;
  QWidget* tsIndexes_;
  QWidget* tsTriggers_;
  QWidget* tsData_;
  TStringGridView* columnsGrid_;
  TStringGridView* fkFromGrid_;
  TStringGridView* fkToGrid_;
  TStringGridView* indexesGrid_;
  TStringGridView* triggersGrid_;
  TFkDiagramPage* fkDiagram_;
};
