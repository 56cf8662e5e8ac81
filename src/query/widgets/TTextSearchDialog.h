// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find bar of the SQL editor: the search text with its history, find next/previous,
// whole words, case sensitivity and wrap around, and the options kept hidden (direction,
// search from caret, selected text only, regular expression). Esc closes it; Enter or F3
// finds next, Shift+Enter or Shift+F3 finds previous.
#include <QFrame>
#include <QString>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QToolButton;
class QPushButton;

class TTextSearchDialog : public QFrame {
  Q_OBJECT
public:
  explicit TTextSearchDialog(QWidget* parent = nullptr);

  QString GetSearchText() const;
  void SetSearchText(const QString& text);
  // At most the first 10 items, joined by CR LF.
  QString GetSearchTextHistory() const;
  // The items become the lines of `history`; the search text stays.
  void SetSearchTextHistory(const QString& history);
  // Puts the search text at the top of the history (not when empty or already first).
  void RememberSearchText();

  bool GetSearchBackwards() const;
  void SetSearchBackwards(bool value);
  bool GetSearchCaseSensitive() const;
  void SetSearchCaseSensitive(bool value);
  bool GetSearchFromCursor() const;
  void SetSearchFromCursor(bool value);
  bool GetSearchInSelection() const;
  void SetSearchInSelection(bool value);
  bool GetSearchWholeWords() const;
  void SetSearchWholeWords(bool value);
  bool GetSearchRegularExpression() const;
  void SetSearchRegularExpression(bool value);
  bool GetSearchWrapAround() const;
  void SetSearchWrapAround(bool value);

  // Puts the keyboard focus into the search text and selects it.
  void FocusSearchText();
  // Arranges the bar for a width: one row when everything fits, else the check boxes go to
  // a second row. The owner reads sizeHint() afterwards.
  void FitWidth(int width);

signals:
  void findNext();
  void findPrevious();
  // The text, whole words or case sensitivity changed: the editor repaints.
  void searchChanged();
  // The bar was closed (Esc or its close button).
  void closed();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Close();
  void UpdateClearButton();

  QWidget* options;  // the visible check boxes
  class QHBoxLayout* firstRow;
  class QHBoxLayout* secondRow;
  QComboBox* cbSearchText;
  QToolButton* btnClearSearch;
  QPushButton* btnFindNext;
  QPushButton* btnFindPrevious;
  QCheckBox* cbSearchWholeWords;
  QCheckBox* cbSearchCaseSensitive;
  QCheckBox* cbSearchWrapAround;
  QToolButton* btnCloseSearch;
  QRadioButton* rbForward;
  QRadioButton* rbBackward;
  QCheckBox* cbSearchFromCursor;
  QCheckBox* cbSearchSelectedOnly;
  QCheckBox* cbRegularExpression;
};
