#pragma once
// The "Tables" page (`tsTable`): the table search box and the tables grid on the left, the
// selected table's pages on the right. Grid row r shows table r-1 of the catalog's list;
// filtering hides rows and never removes them.
#include <QWidget>

class QLineEdit;
class TDb;
class TStringGrid;
class TStringGridView;
class TTable;
class TTablePages;

class TTablesPage : public QWidget {
  Q_OBJECT
public:
  explicit TTablesPage(QWidget* parent = nullptr);

  TStringGrid& Grid() const;
  TStringGridView* GridView() const { return TablesGrid_; }
  QLineEdit* SearchBox() const { return edtSearchTables_; }
  TTablePages* Pages() const { return pcTable_; }

  // Empties the grid to one data row and, when `db` has tables, fills one row per table in
  // catalog order (blank, name, size). Returns the names.
  QStringList Fill(TDb* db);
  // The first row named exactly `name`, or -1.
  int RowOfName(const QString& name) const;
  // The name in the current row (empty on the header or an empty row).
  QString CurrentName() const;
  // The table of a row: none unless the connection is active, its table list is loaded (the
  // database selection loads it) and the row is within 1 … number of tables.
  static TTable* TableOfRow(TDb* db, int row);

signals:
  // The current row of the tables grid changed.
  void tableRowChanged(int row);

private:
  QLineEdit* edtSearchTables_;
  TStringGridView* TablesGrid_;
  TTablePages* pcTable_;
  int lastRow_ = -1;
  bool filling_ = false;
};
