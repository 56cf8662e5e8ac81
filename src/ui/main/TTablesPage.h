// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Tables" page (`tsTable`): the table search box and the tables grid on the left, the
// selected table's pages on the right. Grid row r shows table r-1 of the catalog's list;
// filtering hides rows and never removes them.
#include "catalog/selection/TableKeyMarks.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;
class TDb;
class TStringGrid;
class TStringGridView;
class TTable;
class TTablePages;

class TTablesPage : public QWidget {
  Q_OBJECT
public:
  QToolButton* CopyListButton() const { return tbTableCopy_; }
  explicit TTablesPage(QWidget* parent = nullptr);

  TStringGrid& Grid() const;
  TStringGridView* GridView() const { return TablesGrid_; }
  QLineEdit* SearchBox() const { return edtSearchTable_; }
  // The "T" and "V" toggles: on while their caption is bold.
  QToolButton* TablesToggle() const { return btnTablesT_; }
  QToolButton* ViewsToggle() const { return btnTablesV_; }
  bool TablesOn() const;
  bool ViewsOn() const;
  TTablePages* Pages() const { return pcTable_; }
  // The search box, the grid and its buttons (`pnlTables`), hidden while dependencies show.
  QWidget* ListPanel() const { return pnlTables_; }
  // "Create table" and "Create tables by AI" under the grid: hidden until their hook is set.
  QPushButton* CreateTableButton() const { return btnCreateTable_; }
  QPushButton* CreateTablesByAiButton() const { return btnCreateTablesByAi_; }
  void SetCreateTableHook(const std::function<void()>& hook);
  void SetCreateTablesByAiHook(const std::function<void()>& hook);

  // Empties the grid to one data row and, when `db` has tables, fills one row per table in
  // catalog order (blank, name, size). Returns the names.
  // The key pictures are not taken here: see TakeKeyMarks.
  QStringList Fill(TDb* db);
  // Shows the sizes of the tables of `db` again (read after the list was filled); nothing
  // when another connection's tables are shown.
  void UpdateSizes(const TDb* db);
  // Takes the key pictures of the filled connection's tables from its keys (none while they
  // are still on their way) and draws them.
  void TakeKeyMarks();
  const TTableKeyMarks& KeyMarks() const { return keyMarks_; }
  // The largest table size of the last fill (the size bars' full length).
  qint64 LargestSize() const { return largest_; }
  // The hint over a cell: name + " - " + description for a table that has a description,
  // else none.
  QString HintAt(int row) const;
  // The tool tip that shows a hint: as plain text, whatever markup a description holds.
  static QString HintToolTip(const QString& hint);
  // The first row named exactly `name`, or -1.
  int RowOfName(const QString& name) const;
  // The name in the current row (empty on the header or an empty row).
  QString CurrentName() const;
  // The table of a row: none unless the connection is active, its table list is loaded (the
  // database selection loads it) and the row is within 1 … number of tables.
  static TTable* TableOfRow(TDb* db, int row);
  // The table of the current row; none while that row is hidden by the filter.
  TTable* SelectedTable(TDb* db) const;

signals:
  // The copy-the-list button.
  void copyListRequested();
  // The current row of the tables grid changed.
  void tableRowChanged(int row);
  // A toggle was flipped: the filter runs again.
  void filterChanged();
  // A left click on the header cell of the marker column (favourites-only), or on the
  // marker cell of a data row (that table's favourite mark).
  void favouritesHeaderClicked();
  void favouriteClicked(int row);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* pnlTables_;
  QLineEdit* edtSearchTable_;
  QToolButton* btnTablesT_;
  QToolButton* btnTablesV_;
  QToolButton* tbTableCopy_;
  TStringGridView* TablesGrid_;
  QPushButton* btnCreateTable_;
  QPushButton* btnCreateTablesByAi_;
  TTablePages* pcTable_;
  TDb* db_ = nullptr;   // the connection of the last fill
  qint64 largest_ = 0;  // its largest table, taken once per fill
  TTableKeyMarks keyMarks_;  // its tables' keys, taken once per fill
  int lastRow_ = -1;
  bool filling_ = false;
};
