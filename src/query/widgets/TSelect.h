// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The query builder window ("Select"): the table list and the field list (the selected table
// and the tables linked to it by keys, each with a check), "limit rows: 500", "use table
// aliases", the join kind and the statement, rebuilt on every change. "Open in new window"
// hands the statement to openQueryText and closes. The main window sets Db and Table and
// calls AddTables before showing it.
#include "query/SelectBuilder.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TDb;
class TTable;
class TsqlMemo2;

class TSelect : public QDialog {
  Q_OBJECT
public:
  explicit TSelect(QWidget* parent = nullptr);

  TDb* Db = nullptr;
  TTable* Table = nullptr;
  // Where "Open in new window" sends the statement (a new query tab).
  std::function<void(const QString& text)> openQueryText;

  // Reads the table's keys and columns, fills both lists (the first entry checked in both)
  // and builds the statement.
  void AddTables();
  // Writes the statement for the current choices into the editor.
  void BuildQuery();
  // "Open in new window".
  void OKBtnClick();
  const TSelectBuilder& Builder() const { return builder_; }

  QListWidget* Tables = nullptr;
  QListWidget* Fields = nullptr;
  QCheckBox* cbLimit = nullptr;     // "limit rows: 500"
  QCheckBox* cbUseAlias = nullptr;  // "use table aliases"
  QComboBox* cbbJoin = nullptr;     // "JOIN", "LEFT JOIN", "RIGHT JOIN"
  TsqlMemo2* SqlQuery = nullptr;
  QPushButton* OKBtn = nullptr;     // "Open in new window"
  QPushButton* CancelBtn = nullptr; // "Cancel"

private:
  void ItemChanged(QListWidgetItem* item);
  // Shows the builder's checks in both lists and the join choices when they matter.
  void ShowChecks();

  TSelectBuilder builder_;
  bool filling_ = false;
};
