// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One query tab: the SQL editor, the parameter list, the result grid with its controller,
// the statement history and the buttons "execute", "clear" and "Format SQL".
//
// The query-tab host creates a tab with its parent and the connection (or none: the tab
// then runs on the selected connection), gives it a caption (used when saving) and places
// CloseBtn on the tab's page header, where pressing it closes the tab.
// The run itself is TQueryRun (logic); this class only binds widgets to it.
//
// Public API for the host:
//   SetDb(db)          the connection: the result controller's record, the history (reloaded)
//   SetTables(names)   table names offered by the editor's completion
//   SetSql(text)       puts a statement into the editor and prepares the parameter list
//   Sql()              the editor text
//   SetCaption(text)   the tab's caption (the saved file is proposed as caption + ".sql")
//   Button5Click()     runs the editor text (also F5/F9/Ctrl+E/Ctrl+S in the editor, F5 in
//                      the grid)
#include "query/QueryParams.h"
#include "query/TQueryHistory.h"
#include "query/TQueryRun.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class TData;
class TDb;
class TStringGrid;
class TStringGridView;
class TsqlMemo2;

class TqueryTab : public QWidget {
  Q_OBJECT
public:
  explicit TqueryTab(QWidget* parent = nullptr, TDb* db = nullptr);
  ~TqueryTab() override;

  // --- For the host ---
  void SetDb(TDb* db);
  TDb* Db() const { return db_; }
  void SetTables(const QStringList& tableNames);
  void SetSql(const QString& text);
  QString Sql() const;
  void SetCaption(const QString& caption) { caption_ = caption; }
  QString Caption() const { return caption_; }

  // --- Commands ---
  void Button5Click();  // "execute"
  void Button6Click();  // "clear": empties the editor
  void Button8Click();  // "Format SQL"
  // "RUN n x": opens the speed test with the editor text (rewritten for timing) and the count,
  // on the tab's connection or the selected one.
  void ComboBox1Select();
  void File1Click();    // "Export query to" > "file" (F6)
  // "Export query to" > "another computer" (Ctrl+F6): sends the editor text.
  void secondcomputer1Click();
  // "Import query from" > "another computer" (Ctrl+F7): a received text replaces the editor
  // text in one undo step.
  void anothercomputer1Click();
  // Refills the parameter list from the editor text; shows it when it has rows.
  void PrepareParamList();
  // Puts history entry `index` into the editor (tabs as line breaks) and focuses it.
  void QueryHistorySelect(int index);

  // The outcome of the last run, and the rows the parameter list holds.
  TQueryRunOutcome LastOutcome() const { return lastOutcome_; }
  const TParamRows& ParamRows() const { return paramRows_; }
  bool ParamListShown() const { return paramListShown_; }

  // --- Parts ---
  QWidget* pnlQueryQuery = nullptr;   // holds the editor
  TsqlMemo2* SqlQuery = nullptr;
  QTableWidget* ParamList = nullptr;  // "Parameter" / "Value"
  TStringGridView* QueryGrid = nullptr;
  TData* dataQuery = nullptr;
  QComboBox* QueryHistory = nullptr;
  QComboBox* ComboBox1 = nullptr;     // "RUN n x" (shown when the program made a speed test window)
  QPushButton* Button5 = nullptr;     // "execute"
  QPushButton* Button6 = nullptr;     // "clear"
  QPushButton* Button8 = nullptr;     // "Format SQL"
  QLabel* lblQueryTable = nullptr;    // always empty
  QLabel* lblQueryInfo = nullptr;     // the row label
  QToolButton* CloseBtn = nullptr;    // "x", hidden until the host places it on the page header
  QMenu* PopupMenuQuery = nullptr;
  QAction* File1 = nullptr;             // "Export query to" > "file"
  QAction* secondcomputer1 = nullptr;   // "Export query to" > "another computer"
  QAction* anothercomputer1 = nullptr;  // "Import query from" > "another computer"
  QString sufix;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildEditorPanel(QSplitter* splitter);
  void BuildResultPanel(QSplitter* splitter);
  void BuildMenu();
  void ShowParamList();
  void showResultGrid();
  void ParamListSetEditText(int row, int col);
  // F5 runs, Ctrl+C copies the current cell (NULL as nothing), Ctrl+G goes to a column
  // chosen in the column finder; true when the key was taken.
  bool QueryGridKeyDown(QKeyEvent* event);
  void GoToColumn();
  void FillHistoryBox();

  TDb* db_ = nullptr;
  QString caption_;
  std::unique_ptr<TStringGrid> grid_;
  TQueryHistory history_;
  std::unique_ptr<TQueryRun> run_;
  TParamRows paramRows_;
  bool paramListShown_ = false;
  bool fillingParamList_ = false;
  TQueryRunOutcome lastOutcome_ = TQueryRunOutcome::NotConnected;
  QSplitter* splitter_ = nullptr;
};
