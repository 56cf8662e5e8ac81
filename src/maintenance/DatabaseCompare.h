// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comparing two registered connections table by table. Each side is loaded through the
// main window's database selection (the function given selects a grid row and runs that
// selection, also when the row is current already), with the connection's `active` flag
// forced on for the load and restored afterwards — never saved, so a switched-off
// connection stays switched off. The activity log is paused for the whole comparison and
// left as it was found.
#include <QString>
#include <functional>

class TConnectionList;
class TDb;
class TStringGrid;

struct TCompareProgress {
  std::function<void(int count)> tablesCounted;  // a side's table list is loaded
  std::function<void()> tableDone;
};

class TDatabaseCompare {
public:
  using TSelectRow = std::function<void(int row)>;

  TDatabaseCompare(TConnectionList& list, TSelectRow selectRow);

  // Fills `grid` (see CompareRows.h) with the tables of the connections at list indexes
  // `index1` and `index2` (index i is grid row i + 1), the second one read last and left
  // selected. False when a side could not be loaded or a statement failed or was cancelled:
  // errors other than a cancel are shown; the rows read so far stay.
  bool Compare(int index1, int index2, bool structure, TStringGrid& grid, const TCompareProgress& progress = {});

  // The creation scripts (blanks kept) of `table` in both connections, the second one read
  // last. A side without that table gives an empty script. False as Compare.
  bool LoadScripts(int index1, int index2, const QString& table, QString& script1, QString& script2);

  // The name of the connection at a list index (empty when there is none).
  QString NameAt(int index);

private:
  // Selects the connection of a list index with its tables loaded, `active` forced on while
  // `work` runs. False when it is missing, cannot be loaded or `work` fails.
  bool WithDatabase(int index, const std::function<void(TDb& db)>& work);

  TConnectionList& list_;
  TSelectRow selectRow_;
};
