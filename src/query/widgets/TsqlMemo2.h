// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SQL editor used by every editor of the program: SQL colouring (TSqlHighlighter),
// CR LF lines, word completion of keywords, tables and the selected table's columns, a find
// bar above the text, colouring of every line that holds the searched text, keys that run
// the query and the repair of SQL pasted as a quoted source-code string.
#include "query/SqlCompletion.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <memory>

class TSqlHighlighter;
class TTextSearchDialog;

class TsqlMemo2 : public QsciScintilla {
  Q_OBJECT
public:
  // With `proposal` the editor offers word completion.
  explicit TsqlMemo2(QWidget* owner = nullptr, bool proposal = true);
  ~TsqlMemo2() override;

  // Every live editor, in creation order.
  static const QList<TsqlMemo2*>& SqlMemo2List();
  // Background of the lines that hold the searched text.
  static const QColor C_CL_BGSEARCH;

  // The connection's tables offered by the completion.
  void SetCompletionTables(const QStringList& tableNames);
  // The table whose columns the completion offers; the hint becomes its name, + " - " + its
  // description when there is one. An empty name clears the table, its columns and the hint.
  void SetSelectedTable(const QString& table, const QStringList& columns, const QString& description = QString());
  QString selectedTable() const { return selectedTable_; }
  // The completion sources; nullptr when the editor was made without completion.
  const TSqlCompletion* completion() const { return FCompletion.get(); }

  // The button the run keys press (F5, F9, Ctrl+E, Ctrl+S); none by default.
  void setExecuteButton(QAbstractButton* button) { executeButton = button; }
  QAbstractButton* getExecuteButton() const { return executeButton; }

  TTextSearchDialog* searchPanel() const { return searchPanel_; }

  // Sets the text as given (tabs stay tabs, line breaks as CR LF), then searches the find-bar
  // text.
  void Assigne(const QString& text);
  // Appends a line.
  void Add(const QString& line);
  // Moves the editor, with its find bar, to another parent.
  void ChangeParent(QWidget* parent);
  // The run of letters, digits and "_" immediately left of the caret.
  QString GetCurrentWord() const;
  // Opens (or refreshes) the completion list for `word`; closes it when nothing matches.
  void ShowAutoComplete(const QString& word);
  // The entries the completion list was last opened with.
  QStringList CompletionShown() const { return completionShown; }
  bool IsCompletionOpen() const;

  // Puts `text` into the find bar; with `wholeWordsOnly` the search is by whole words and
  // not case-sensitive. The bar shows when the text is not empty.
  void setSearchText(const QString& text, bool wholeWordsOnly);
  // Searches forward for the find-bar text when there is one.
  void GoTohighLightWord();
  // Searches for the find-bar text with the bar's options; with `AReplace` every hit is
  // replaced by the shared replace text after one confirmation. False when nothing was found.
  bool DoSearchReplaceText(bool AReplace, bool ABackwards);
  // Shows the find bar.
  void searchPanelSwitchOn();
  // The lines (from 0) painted as holding the searched text.
  QVector<int> SearchLines() const { return searchLines; }
  // Replaces the text with RepairPastedCode's result when it differs (one undo step).
  void RepairPastedText();
  // Replaces the whole text in one undo step (Ctrl+Z brings the old text back; setText
  // would drop the undo history).
  void ReplaceAllText(const QString& text);

  // The grey hint the editor shows while it is empty.
  void SetPlaceholderText(const QString& text);
  QString PlaceholderText() const { return placeholder_; }

  // The clipboard is the program's clipboard seam, for the keys and the context menu alike.
  void copy() override;
  void cut() override;
  void paste() override;
  // Lines are wrapped as asked while the text is short; a text of more than kWrapLineLimit
  // lines is shown unwrapped, since wrapping measures every line of it (seconds for an export
  // of a hundred thousand rows). The asked mode comes back once the text is short again.
  void setWrapMode(WrapMode mode) override;
  WrapMode wantedWrapMode() const { return wantedWrap_; }
  static constexpr int kWrapLineLimit = 5000;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  // While one lives, the editor library sends the editor no change notices.
  class THeldChangeNotices {
  public:
    explicit THeldChangeNotices(TsqlMemo2& editor);
    ~THeldChangeNotices();
    THeldChangeNotices(const THeldChangeNotices&) = delete;
    THeldChangeNotices& operator=(const THeldChangeNotices&) = delete;

  private:
    TsqlMemo2& editor_;
    long mask_;
  };

  void LayoutSearchPanel();
  void UpdateSearchLines();
  bool FindFrom(const QString& text, int position, bool forward);
  void ReplaceAll(const QString& text);
  void ApplyWrapForLength();
  void ApplyWrapForLines(qsizetype lineCount);

  std::unique_ptr<TSqlCompletion> FCompletion;
  QString selectedTable_;
  QString placeholder_;
  QPointer<QAbstractButton> executeButton;
  TSqlHighlighter* highlighter;
  TTextSearchDialog* searchPanel_;
  QStringList completionShown;
  QVector<int> searchLines;
  WrapMode wantedWrap_ = WrapNone;
};
